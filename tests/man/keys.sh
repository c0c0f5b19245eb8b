#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page speaks of the window as the window speaks, in English and in each
# translation: Escape's question is the window's question in that language (never another
# language's), and the history's keys are those the hints of "F8 <=" and "F9 =>" give.
set -euo pipefail
catalogues="$1"  # the repository's po directory: LINGUAS, en.po, fr.po…
pages="$2"       # the build's man directory: velimo.6.gz, fr/velimo.6.gz
command -v man >/dev/null || { echo "man missing: scripts/setup installs man-db"; exit 77; }

# The page as man shows it, on lines long enough for any entry.
page_text() { LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" 2>/dev/null; }
# A one-line message's translation in a catalogue.
translation() {
    awk -v id="msgid \"$2\"" '$0 == id { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print; exit }' "$1"
}

failed=0
check() {
    local name="$1" page="$2" po="$3" other_po="$4" text question other key
    text="$(page_text "$page")"
    question="$(translation "$po" "Quit?")"
    other="$(translation "$other_po" "Quit?")"
    if ! grep -qF -- "$question" <<<"$text"; then
        echo "$name: the page does not ask \"$question\" as the window does"
        failed=1
    fi
    if grep -qF -- "$other" <<<"$text"; then
        echo "$name: the page asks \"$other\", another language's question"
        failed=1
    fi
    for hint in "Ctrl + Z" "Ctrl + Shift + Z"; do
        key="$(translation "$po" "$hint" | tr -d ' ')"
        if ! grep -qF -- "$key" <<<"$text"; then
            echo "$name: the page does not give $key for the history"
            failed=1
        fi
    done
    [ "$failed" -eq 0 ] && echo "$name: \"$question\", $(translation "$po" "Ctrl + Z" | tr -d ' '), $(translation "$po" "Ctrl + Shift + Z" | tr -d ' ')"
    return 0
}

check en "$pages/velimo.6.gz" "$catalogues/en.po" "$catalogues/fr.po"
# Every other language of po/LINGUAS, against English's question.
for language in $(grep -v '^#' "$catalogues/LINGUAS"); do
    [ "$language" = en ] && continue
    if [ ! -e "$pages/$language/velimo.6.gz" ]; then
        echo "$language: no manual page $pages/$language/velimo.6.gz"
        failed=1
        continue
    fi
    check "$language" "$pages/$language/velimo.6.gz" "$catalogues/$language.po" "$catalogues/en.po"
done
exit "$failed"
