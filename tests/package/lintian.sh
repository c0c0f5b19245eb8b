#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's package checker on the package given. Any error or warning fails, except the one
# thing the project keeps on purpose: the maintainer's placeholder address, velimo@localhost,
# until the project has a real one. Lintian names it twice, in the Maintainer field
# (bogus-mail-host) and in the changelog's trailer (bogus-mail-host-in-debian-changelog); only
# those two tags, about that address, are let through. Informational tags are shown.
set -euo pipefail
package="$1"
command -v lintian >/dev/null || { echo "lintian missing: scripts/setup installs it"; exit 1; }

address='velimo@localhost'
allowed=(
    "^E: velimo: bogus-mail-host Maintainer [^<]*<?${address}>?\$"
    "^E: velimo: bogus-mail-host-in-debian-changelog ${address} \\(for version [^)]*\\) \\[usr/share/doc/velimo/changelog\\.gz:[0-9]+\\]\$"
)

# lintian's own status is not the verdict (the placeholder is an error to it); its tags are.
report="$(lintian --display-info --fail-on none "$package" 2>&1 |
    grep -v '^running with root privileges is not recommended!$' || true)"
echo "$report" | grep -E '^[EWIPX]: ' || true

failed=0
refused=""
while IFS= read -r line; do
    case "$line" in
        E:* | W:*) ;;
        *) continue ;;
    esac
    accepted=0
    for pattern in "${allowed[@]}"; do
        if [[ "$line" =~ $pattern ]]; then accepted=1; fi
    done
    if [ "$accepted" -eq 0 ]; then
        refused+="$line"$'\n'
        failed=1
    fi
done <<<"$report"

if [ "$failed" -ne 0 ]; then
    echo
    echo "lintian: errors or warnings beyond the placeholder address (lintian -i explains them):"
    printf '%s' "$refused"
    exit 1
fi
echo "lintian: nothing but the maintainer's placeholder address"
