#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every source file of the tree given (the repository by default) that does not open with
# the licence line, and fails when there is one. The line must be the first line, or the second
# after a "#!" line or an XML declaration.
#
# Source files: C and C++ sources and headers, Python, shell, roff and translation files, and
# any file that starts with "#!", under src/ tests/ bench/ fuzz/ scripts/ cmake/ man/ po/ .ci/;
# CMake files wherever they are. Test data (tests/data/, fuzz/corpus/) is not source, nor is a
# build tree. In a git work tree the files are those git tracks or would track (ignored files
# left out); elsewhere every file found.
set -euo pipefail
root="$(realpath "${1:-$(dirname "$0")/../..}")"
cd "$root"
line='SPDX-License-Identifier: GPL-3.0-or-later'

list_files() {
    if git -C . rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
        [ "$(git rev-parse --show-toplevel)" = "$root" ]; then
        git ls-files -z --cached --others --exclude-standard
    else
        # Build trees are the directories holding a CMakeCache.txt.
        local trees=()
        while IFS= read -r -d '' cache; do
            trees+=(-path "./${cache%/CMakeCache.txt}" -prune -o)
        done < <(find . -name .git -prune -o -name CMakeCache.txt -printf '%P\0')
        find . -name .git -prune -o "${trees[@]}" -type f -printf '%P\0'
    fi
}

is_source() {
    local f="$1"
    case "$f" in
        tests/data/* | fuzz/corpus/*) return 1 ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake) return 0 ;;
        src/* | tests/* | bench/* | fuzz/* | scripts/* | cmake/* | man/* | po/* | .ci/*) ;;
        *) return 1 ;;
    esac
    case "$f" in
        *.c | *.cc | *.cpp | *.cxx | *.h | *.hh | *.hpp | *.hxx | *.py | *.sh | *.bash) return 0 ;;
        *.[1-9] | *.po | *.pot | */LINGUAS | LINGUAS) return 0 ;;
    esac
    [ "$(head -c 2 -- "$f")" = '#!' ]
}

missing=0
total=0
while IFS= read -r -d '' f; do
    [ -f "$f" ] || continue  # deleted but still in the index
    is_source "$f" || continue
    total=$((total + 1))
    first_line="$(head -n 1 -- "$f")"
    case "$first_line" in
        '#!'* | '<?xml'*) top_line="$(sed -n 2p -- "$f")" ;;
        *) top_line="$first_line" ;;
    esac
    case "$top_line" in
        *"$line") ;;
        *)
            echo "$f"
            missing=$((missing + 1))
            ;;
    esac
done < <(list_files)

if [ "$missing" -ne 0 ]; then
    echo "$missing of $total source files lack the line '$line' at their top"
    exit 1
fi
echo "$total source files carry the licence line"
