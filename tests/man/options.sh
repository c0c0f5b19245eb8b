#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page and --help list the same options, in English and in each translation: the
# options named in the page's OPTIONS section, as man shows it, against those velimo --help
# prints in that language.
set -euo pipefail
velimo="$1"
pages="$2"  # the build's man directory: velimo.6.gz, fr/velimo.6.gz
manual_catalogues="$3"  # the repository's man/po: the translations of the section names
command -v man >/dev/null || { echo "man missing: scripts/setup installs man-db"; exit 77; }

# The heading OPTIONS in a language (its translation in man/po/LANGUAGE.po).
options_heading() {
    [ "$1" = en ] && { echo OPTIONS; return; }
    awk '$0 == "msgid \"OPTIONS\"" { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print; exit }' \
        "$manual_catalogues/$1.po"
}
# The options of the tags in the section OPTIONS (headed $2), one a line, sorted.
manual_options() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null |
        awk -v heading="$2" '/^[^ ]/ { inside = ($0 == heading) ; next } inside && /^       -/' |
        grep -oE -- '(^|[ ,])--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ,' | sort
}
# The options at the start of the lines of --help's option list (without the values they
# take), one a line, sorted.
help_options() {
    env -i LANG="$1" "$velimo" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' |
        grep -oE -- '(^|[ ,])--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ,' | sort
}

failed=0
compare() {
    local name="$1" page="$2" locale="$3" manual_text help_options_text
    manual_text="$(manual_options "$page" "$(options_heading "$name")")"
    help_options_text="$(help_options "$locale")"
    if [ -z "$manual_text" ] || [ -z "$help_options_text" ]; then
        echo "$name: no option found (manual: '$manual_text', help: '$help_options_text')"
        failed=1
    elif [ "$manual_text" != "$help_options_text" ]; then
        echo "$name: the manual page and --help differ"
        diff <(echo "$manual_text") <(echo "$help_options_text") |
            sed -n 's/^< /  only in the manual: /p; s/^> /  only in --help: /p' || true
        failed=1
    else
        echo "$name: $(echo "$manual_text" | tr '\n' ' ')"
    fi
}

compare en "$pages/velimo.6.gz" en_US.UTF-8
translations=0
for page in "$pages"/*/velimo.6.gz; do
    [ -e "$page" ] || continue
    language="$(basename "$(dirname "$page")")"
    # "de" in de_DE.UTF-8, "pt_BR" in pt_BR.UTF-8.
    case "$language" in
        *_*) locale="$language.UTF-8" ;;
        *) locale="${language}_$(echo "$language" | tr a-z A-Z).UTF-8" ;;
    esac
    compare "$language" "$page" "$locale"
    translations=$((translations + 1))
done
[ "$translations" -ge 1 ] || { echo "no translated manual page in $pages"; failed=1; }
exit "$failed"
