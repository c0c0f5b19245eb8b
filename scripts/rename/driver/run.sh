#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: run.sh REPO BUILD_DIR OUTPUT
# Builds the core of REPO (core only, Release, ccache) in BUILD_DIR, compiles the driver
# (driver.cpp beside this script, or REPO-specific copy given as DRIVER=...) against it, runs
# it and writes what it prints to OUTPUT.
set -euo pipefail
repo=$(realpath "$1"); build=$(realpath -m "$2"); out=$3
here=$(dirname "$(realpath "$0")")
driver=${DRIVER:-$here/driver.cpp}
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=/work CCACHE_NOHASHDIR=true
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELIMO_VIEW=OFF -DVELIMO_TESTS=OFF \
        -DVELIMO_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel 2 --target velimo_core >/dev/null
g++ -std=c++20 -O2 -Wall -Wextra -I"$repo/src" -I"$repo/tests" $(pkg-config --cflags Qt6Gui) -fPIC \
    "$driver" "$build/src/libvelimo_core.a" -lasound -lpng -lpthread $(pkg-config --libs Qt6Gui) \
    -o "$build/velimo_driver"
"$build/velimo_driver" >"$out"
echo "$(wc -l <"$out") lines -> $out"
