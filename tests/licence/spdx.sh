#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every source file of the tree given (the repository by default) that does not open with
# the licence line, and fails when there is one. The line must be the first line, or the second
# after a "#!" line or an XML declaration.
#
# Source files: C and C++ sources and headers, Python, shell, roff and translation files, and
# any file that starts with "#!", under src/ tests/ bench/ fuzz/ scripts/ cmake/ man/ .ci/;
# CMake files wherever they are. Test data (tests/data/, fuzz/corpus/) is not source, nor is a
# build tree. In a git work tree the files are those git tracks or would track (ignored files
# left out); elsewhere every file found.
set -euo pipefail
racine="$(realpath "${1:-$(dirname "$0")/../..}")"
cd "$racine"
ligne='SPDX-License-Identifier: GPL-3.0-or-later'

fichiers() {
    if git -C . rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
        [ "$(git rev-parse --show-toplevel)" = "$racine" ]; then
        git ls-files -z --cached --others --exclude-standard
    else
        # Build trees are the directories holding a CMakeCache.txt.
        local arbres=()
        while IFS= read -r -d '' cache; do
            arbres+=(-path "./${cache%/CMakeCache.txt}" -prune -o)
        done < <(find . -name .git -prune -o -name CMakeCache.txt -printf '%P\0')
        find . -name .git -prune -o "${arbres[@]}" -type f -printf '%P\0'
    fi
}

est_source() {
    local f="$1"
    case "$f" in
        tests/data/* | fuzz/corpus/*) return 1 ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake) return 0 ;;
        src/* | tests/* | bench/* | fuzz/* | scripts/* | cmake/* | man/* | .ci/*) ;;
        *) return 1 ;;
    esac
    case "$f" in
        *.c | *.cc | *.cpp | *.cxx | *.h | *.hh | *.hpp | *.hxx | *.py | *.sh | *.bash) return 0 ;;
        *.[1-9] | *.po) return 0 ;;
    esac
    [ "$(head -c 2 -- "$f")" = '#!' ]
}

manquants=0
total=0
while IFS= read -r -d '' f; do
    [ -f "$f" ] || continue  # deleted but still in the index
    est_source "$f" || continue
    total=$((total + 1))
    premiere="$(head -n 1 -- "$f")"
    case "$premiere" in
        '#!'* | '<?xml'*) haut="$(sed -n 2p -- "$f")" ;;
        *) haut="$premiere" ;;
    esac
    case "$haut" in
        *"$ligne") ;;
        *)
            echo "$f"
            manquants=$((manquants + 1))
            ;;
    esac
done < <(fichiers)

if [ "$manquants" -ne 0 ]; then
    echo "$manquants of $total source files lack the line '$ligne' at their top"
    exit 1
fi
echo "$total source files carry the licence line"
