#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line, with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM) and with one that does not exist: --help and --version print in the user's
# language and end with status 0 without opening anything; a wrong argument ends with status 2
# and its message on the error stream alone, a poster that cannot be made with status 1.
set -euo pipefail
velimo="$1"
version="$2"
catalogues="$3"  # the repository's po directory: LINGUAS, en.po, fr.po…
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT
failed=0

# arguments | environment (space-separated) | status | start of the standard output | error text
cases=(
    "--help||0|Utilisation : velimo [OPTION]|"
    "-h|LANG=C|0|Utilisation : velimo [OPTION]|"
    "--help|LANG=fr_FR.UTF-8|0|Utilisation : velimo [OPTION]|"
    "--help|LANG=en_US.UTF-8|0|Usage: velimo [OPTION]|"
    "--help|LANG=fr_FR.UTF-8 LANGUAGE=en|0|Usage: velimo [OPTION]|"
    "--help|LANG=C LANGUAGE=en|0|Utilisation : velimo [OPTION]|"
    "--help|LANG=sv_SE.UTF-8 DISPLAY=:59999|0|Usage: velimo [OPTION]|"
    "--help|LANG=de_DE.UTF-8 DISPLAY=:59999|0|Aufruf: velimo [OPTION]|"
    "--help|LANG=es_ES.UTF-8|0|Uso: velimo [OPCIÓN]|"
    "--help|LANG=it_IT.UTF-8|0|Uso: velimo [OPZIONE]|"
    "--help|LANG=fr_FR.UTF-8 LANGUAGE=sv:it:de|0|Uso: velimo [OPZIONE]|"
    "--bogus|LANG=de_DE.UTF-8|2||velimo: unbekannte Option „--bogus“"
    "--bogus|LANG=es_ES.UTF-8|2||velimo: opción desconocida «--bogus»"
    "--bogus|LANG=it_IT.UTF-8|2||velimo: opzione sconosciuta «--bogus»"
    "--version||0|velimo $version|"
    "--version|LANG=en_US.UTF-8 WAYLAND_DISPLAY=nulle-part DISPLAY=:59999|0|velimo $version|"
    "--version|QT_QPA_PLATFORM=xcb DISPLAY=:59999|0|velimo $version|"
    "--bogus||2||velimo : option inconnue « --bogus »"
    "--bogus|LANG=en_US.UTF-8|2||velimo: unknown option '--bogus'"
    "dessin.bmp|LANG=en_US.UTF-8 DISPLAY=:59999|2||velimo: unexpected argument 'dessin.bmp'"
    "--poster 5 $work_dir/affiche.png||2||velimo : --poster prend une échelle de 1 à 4, et non « 5 »"
    "--poster x $work_dir/affiche.png|LANG=en_US.UTF-8|2||velimo: --poster takes a scale from 1 to 4, not 'x'"
    "--poster 2|LANG=en_US.UTF-8|2||velimo: --poster needs the name of the picture to write"
    "--poster 2 --journal $work_dir/absent $work_dir/affiche.png|DISPLAY=:59999|1||velimo : il n'y a pas de journal $work_dir/absent"
    "--poster 2 --journal $work_dir $work_dir/affiche.png|LANG=en_US.UTF-8|1||velimo: the journal $work_dir is not a regular file"
)
for c in "${cases[@]}"; do
    IFS='|' read -r arguments environment expected_status first_line expected_error <<<"$c"
    status=0
    # shellcheck disable=SC2086
    env -i PATH=/usr/bin:/bin HOME="$work_dir" $environment timeout 20 "$velimo" $arguments \
        >"$work_dir/output" 2>"$work_dir/errors" || status=$?
    name="velimo $arguments ($environment)"
    if [ "$status" != "$expected_status" ]; then
        echo "$name: status $status, expected $expected_status"
        cat "$work_dir/errors"
        failed=1
        continue
    fi
    if [ -n "$first_line" ] && [ "$(head -n 1 "$work_dir/output")" != "$first_line" ]; then
        echo "$name: printed '$(head -n 1 "$work_dir/output")', expected '$first_line'"
        failed=1
    fi
    if [ -z "$first_line" ] && [ -s "$work_dir/output" ]; then
        echo "$name: printed on the standard output:"
        cat "$work_dir/output"
        failed=1
    fi
    if [ -z "$expected_error" ] && [ -s "$work_dir/errors" ]; then
        echo "$name: wrote on the error stream:"
        cat "$work_dir/errors"
        failed=1
    fi
    if [ -n "$expected_error" ] && [ "$(head -n 1 "$work_dir/errors")" != "$expected_error" ]; then
        echo "$name: error '$(head -n 1 "$work_dir/errors")', expected '$expected_error'"
        failed=1
    fi
done

# Every language of po/LINGUAS: --help's first line is its catalogue's, in its locale and
# through LANGUAGE.
first_line_of() {
    python3 - "$1" <<'PYTHON'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for entry in text.split("\n\n"):
    m = re.search(r'^msgid ((?:".*"\n)+)msgstr ((?:".*"\n?)+)', entry + "\n", re.M)
    if not m:
        continue
    join = lambda part: "".join(re.findall(r'^"(.*)"$', part, re.M))
    if join(m.group(1)).startswith("Usage: velimo [OPTION]"):
        print(join(m.group(2)).split("\\n")[0])
        break
PYTHON
}
for language in $(grep -v '^#' "$catalogues/LINGUAS"); do
    expected="$(first_line_of "$catalogues/$language.po")"
    case "$language" in
        *_*) locale="$language.UTF-8" ;;
        *) locale="${language}_$(echo "$language" | tr a-z A-Z).UTF-8" ;;
    esac
    for environment in "LANG=$locale" "LANG=en_US.UTF-8 LANGUAGE=sv:$language:fr"; do
        # shellcheck disable=SC2086
        shown="$(env -i PATH=/usr/bin:/bin HOME="$work_dir" $environment "$velimo" --help | head -n 1)"
        if [ -z "$expected" ] || [ "$shown" != "$expected" ]; then
            echo "velimo --help ($environment): '$shown', expected '$expected' from $language.po"
            failed=1
        fi
    done
done

# A poster that fails leaves no picture.
if [ -e "$work_dir/affiche.png" ]; then
    echo "velimo --poster left $work_dir/affiche.png behind"
    failed=1
fi

# An output that cannot be written is an error, not a silent success.
if [ -w /dev/full ]; then
    status=0
    env -i PATH=/usr/bin:/bin "$velimo" --help >/dev/full 2>"$work_dir/errors" || status=$?
    if [ "$status" != 1 ] || ! grep -q "erreur d'écriture" "$work_dir/errors"; then
        echo "velimo --help >/dev/full: status $status, expected 1 and a write error"
        failed=1
    fi
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "the command line answers without a display"
