#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page and --help list the same options, in English and in each translation: the
# options named in the page's OPTIONS section, as man shows it, against those velimo --help
# prints in that language.
set -euo pipefail
velimo="$1"
pages="$2"  # the build's man directory: velimo.6.gz, fr/velimo.6.gz
command -v man >/dev/null || { echo "man missing: scripts/setup installs man-db"; exit 77; }

# The options of the tags in the section OPTIONS, one a line, sorted.
options_du_manuel() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null |
        awk '/^[^ ]/ { dedans = ($0 == "OPTIONS") ; next } dedans && /^       -/' |
        grep -oE -- '(^|[ ,])--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ,' | sort
}
# The options at the start of the lines of --help's option list, one a line, sorted.
options_de_l_aide() {
    env -i LANG="$1" "$velimo" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' |
        tr ',' '\n' | tr -d ' ' | sort
}

echoue=0
compare() {
    local nom="$1" page="$2" locale="$3" manuel aide
    manuel="$(options_du_manuel "$page")"
    aide="$(options_de_l_aide "$locale")"
    if [ -z "$manuel" ] || [ -z "$aide" ]; then
        echo "$nom: no option found (manual: '$manuel', help: '$aide')"
        echoue=1
    elif [ "$manuel" != "$aide" ]; then
        echo "$nom: the manual page and --help differ"
        diff <(echo "$manuel") <(echo "$aide") |
            sed -n 's/^< /  only in the manual: /p; s/^> /  only in --help: /p' || true
        echoue=1
    else
        echo "$nom: $(echo "$manuel" | tr '\n' ' ')"
    fi
}

compare en "$pages/velimo.6.gz" en_US.UTF-8
traductions=0
for page in "$pages"/*/velimo.6.gz; do
    [ -e "$page" ] || continue
    langue="$(basename "$(dirname "$page")")"
    compare "$langue" "$page" "${langue}_$(echo "$langue" | tr a-z A-Z).UTF-8"
    traductions=$((traductions + 1))
done
[ "$traductions" -ge 1 ] || { echo "no translated manual page in $pages"; echoue=1; }
exit "$echoue"
