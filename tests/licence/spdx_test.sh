#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence check on a made-up tree: it must name exactly the source files without the line
# at their top, and pass over data, documents and build trees; once as a plain directory and
# once as a git work tree (where ignored files are left out).
set -euo pipefail
checker="$(realpath "$(dirname "$0")/spdx.sh")"
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT
L='SPDX-License-Identifier: GPL-3.0-or-later'

# path | content (printf format) | reported?
cases=(
    "CMakeLists.txt|# $L\nproject(x)\n|no"
    "src/good.cpp|// $L\nint x;\n|no"
    "src/without.h|#pragma once\n|yes"
    "src/too_low.cpp|// A comment first.\n// $L\n|yes"
    "src/other_licence.cpp|// SPDX-License-Identifier: MIT\n|yes"
    "src/line/CMakeLists.txt|add_library(y)\n|yes"
    "cmake/tool.cmake|set(a b)\n|yes"
    "scripts/good|#!/bin/sh\n# $L\necho\n|no"
    "scripts/without|#!/bin/sh\necho\n|yes"
    "scripts/three.sh|#!/bin/sh\n\n# $L\n|yes"
    "scripts/without_shebang.sh|echo\n|yes"
    "tests/x/test.sh|# $L\n|no"
    "tests/x/expected.txt|anything\n|no"
    "tests/data/bmpsuite/g/rgb24.bmp|BM\001\002|no"
    "tests/data/tool.sh|echo\n|no"
    "fuzz/make.py|#!/usr/bin/env python3\n# $L\n|no"
    "fuzz/corpus/picture/seed|#!not a script\n|no"
    "bench/b.cpp|/* $L */\n|yes"
    "man/page.6|.\\\\\" $L\n.TH X 6\n|no"
    "man/po/fr.po|msgid \"\"\n|yes"
    "po/de.po|msgid \"\"\n|yes"
    "po/fr.po|# $L\nmsgid \"\"\n|no"
    "po/LINGUAS|fr\n|yes"
    ".ci/run|#!/usr/bin/env bash\nexec true\n|yes"
    "docs/notes.md|# Notes\n|no"
    "data/app.desktop|[Desktop Entry]\n|no"
    "build-x/CMakeCache.txt|#\n|no"
    "build-x/CMakeFiles/rule.cmake|set(x)\n|no"
    "other/CMakeCache.txt|#\n|no"
    "other/cmake_install.cmake|set(x)\n|no"
)

make_tree() {
    local tree="$1"
    mkdir -p "$tree"
    local c path contents
    for c in "${cases[@]}"; do
        path="${c%%|*}"
        contents="${c#*|}"
        contents="${contents%|*}"
        mkdir -p "$tree/$(dirname "$path")"
        # shellcheck disable=SC2059
        printf "$contents" >"$tree/$path"
    done
}

expected="$work_dir/expected"
for c in "${cases[@]}"; do
    if [ "${c##*|}" = yes ]; then echo "${c%%|*}"; fi
done | sort >"$expected"

failed=0
try_tree() {
    local name="$1" tree="$2" output status=0
    output="$("$checker" "$tree")" || status=$?
    if [ "$status" -ne 1 ]; then
        echo "$name: status $status, expected 1"
        failed=1
    fi
    if ! diff -u "$expected" <(echo "$output" | grep -v ' source files ' | sort); then
        echo "$name: the files reported differ (- expected, + reported)"
        failed=1
    fi
}

make_tree "$work_dir/simple"
try_tree "plain directory" "$work_dir/simple"

if command -v git >/dev/null; then
    make_tree "$work_dir/git"
    printf '/build-*/\n/other/\n' >"$work_dir/git/.gitignore"
    git -C "$work_dir/git" init -q
    git -C "$work_dir/git" add CMakeLists.txt src/good.cpp
    try_tree "git work tree" "$work_dir/git"
fi

# A tree with every line in place passes.
mkdir -p "$work_dir/clean/src"
printf '// %s\n' "$L" >"$work_dir/clean/src/a.cpp"
"$checker" "$work_dir/clean" >/dev/null || { echo "a clean tree failed"; failed=1; }

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "the licence check reports exactly the files without the line"
