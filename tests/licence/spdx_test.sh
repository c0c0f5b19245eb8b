#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence check on a made-up tree: it must name exactly the source files without the line
# at their top, and pass over data, documents and build trees; once as a plain directory and
# once as a git work tree (where ignored files are left out).
set -euo pipefail
verifie="$(realpath "$(dirname "$0")/spdx.sh")"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
L='SPDX-License-Identifier: GPL-3.0-or-later'

# path | content (printf format) | reported?
cas=(
    "CMakeLists.txt|# $L\nproject(x)\n|non"
    "src/bon.cpp|// $L\nint x;\n|non"
    "src/sans.h|#pragma once\n|oui"
    "src/trop_bas.cpp|// A comment first.\n// $L\n|oui"
    "src/autre_licence.cpp|// SPDX-License-Identifier: MIT\n|oui"
    "src/ligne/CMakeLists.txt|add_library(y)\n|oui"
    "cmake/outil.cmake|set(a b)\n|oui"
    "scripts/bon|#!/bin/sh\n# $L\necho\n|non"
    "scripts/sans|#!/bin/sh\necho\n|oui"
    "scripts/trois.sh|#!/bin/sh\n\n# $L\n|oui"
    "scripts/sans_shebang.sh|echo\n|oui"
    "tests/x/essai.sh|# $L\n|non"
    "tests/x/attendu.txt|anything\n|non"
    "tests/data/bmpsuite/g/rgb24.bmp|BM\001\002|non"
    "tests/data/outil.sh|echo\n|non"
    "fuzz/genere.py|#!/usr/bin/env python3\n# $L\n|non"
    "fuzz/corpus/image/graine|#!not a script\n|non"
    "bench/b.cpp|/* $L */\n|oui"
    "man/page.6|.\\\\\" $L\n.TH X 6\n|non"
    "man/po/fr.po|msgid \"\"\n|oui"
    ".ci/run|#!/usr/bin/env bash\nexec true\n|oui"
    "docs/notes.md|# Notes\n|non"
    "data/app.desktop|[Desktop Entry]\n|non"
    "build-x/CMakeCache.txt|#\n|non"
    "build-x/CMakeFiles/regle.cmake|set(x)\n|non"
    "autre/CMakeCache.txt|#\n|non"
    "autre/cmake_install.cmake|set(x)\n|non"
)

fabrique() {
    local arbre="$1"
    mkdir -p "$arbre"
    local c chemin contenu
    for c in "${cas[@]}"; do
        chemin="${c%%|*}"
        contenu="${c#*|}"
        contenu="${contenu%|*}"
        mkdir -p "$arbre/$(dirname "$chemin")"
        # shellcheck disable=SC2059
        printf "$contenu" >"$arbre/$chemin"
    done
}

attendu="$travail/attendu"
for c in "${cas[@]}"; do
    if [ "${c##*|}" = oui ]; then echo "${c%%|*}"; fi
done | sort >"$attendu"

echoue=0
essaie() {
    local nom="$1" arbre="$2" sortie statut=0
    sortie="$("$verifie" "$arbre")" || statut=$?
    if [ "$statut" -ne 1 ]; then
        echo "$nom: status $statut, expected 1"
        echoue=1
    fi
    if ! diff -u "$attendu" <(echo "$sortie" | grep -v ' source files ' | sort); then
        echo "$nom: the files reported differ (- expected, + reported)"
        echoue=1
    fi
}

fabrique "$travail/simple"
essaie "plain directory" "$travail/simple"

if command -v git >/dev/null; then
    fabrique "$travail/git"
    printf '/build-*/\n/autre/\n' >"$travail/git/.gitignore"
    git -C "$travail/git" init -q
    git -C "$travail/git" add CMakeLists.txt src/bon.cpp
    essaie "git work tree" "$travail/git"
fi

# A tree with every line in place passes.
mkdir -p "$travail/propre/src"
printf '// %s\n' "$L" >"$travail/propre/src/a.cpp"
"$verifie" "$travail/propre" >/dev/null || { echo "a clean tree failed"; echoue=1; }

if [ "$echoue" -ne 0 ]; then exit 1; fi
echo "the licence check reports exactly the files without the line"
