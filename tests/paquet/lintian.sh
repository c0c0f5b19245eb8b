#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's package checker on the package given. Any error or warning fails, except the one
# thing the project keeps on purpose: the maintainer's placeholder address, velimo@localhost,
# until the project has a real one. Lintian names it twice, in the Maintainer field
# (bogus-mail-host) and in the changelog's trailer (bogus-mail-host-in-debian-changelog); only
# those two tags, about that address, are let through. Informational tags are shown.
set -euo pipefail
paquet="$1"
command -v lintian >/dev/null || { echo "lintian missing: scripts/setup installs it"; exit 1; }

adresse='velimo@localhost'
admis=(
    "^E: velimo: bogus-mail-host Maintainer [^<]*<?${adresse}>?\$"
    "^E: velimo: bogus-mail-host-in-debian-changelog ${adresse} \\(for version [^)]*\\) \\[usr/share/doc/velimo/changelog\\.gz:[0-9]+\\]\$"
)

# lintian's own status is not the verdict (the placeholder is an error to it); its tags are.
rapport="$(lintian --display-info --fail-on none "$paquet" 2>&1 |
    grep -v '^running with root privileges is not recommended!$' || true)"
echo "$rapport" | grep -E '^[EWIPX]: ' || true

echoue=0
refuses=""
while IFS= read -r ligne; do
    case "$ligne" in
        E:* | W:*) ;;
        *) continue ;;
    esac
    accepte=0
    for motif in "${admis[@]}"; do
        if [[ "$ligne" =~ $motif ]]; then accepte=1; fi
    done
    if [ "$accepte" -eq 0 ]; then
        refuses+="$ligne"$'\n'
        echoue=1
    fi
done <<<"$rapport"

if [ "$echoue" -ne 0 ]; then
    echo
    echo "lintian: errors or warnings beyond the placeholder address (lintian -i explains them):"
    printf '%s' "$refuses"
    exit 1
fi
echo "lintian: nothing but the maintainer's placeholder address"
