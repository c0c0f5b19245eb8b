#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the folders of src/ include only downward, and fails on any include that
climbs.

    layers.py [REPO]

The floors, lowest first. A file may include files of its own folder, of its floor and of
the floors below; never of a floor above. A folder of src/ missing from the floors fails
too: a new folder is given its floor here. Above the editor, the view and the program reach
it only through its entry points and control models, never through its rooms (`rooms()`,
which tests and benchmarks use).
"""
import os
import re
import sys

FLOORS = [
    ("base",),  # the shared words: colours, points, errors, choices, the platform interface
    ("pixels",),  # the picture and its raster operations
    ("symmetry",),  # the symmetric renderer, the segment painter, the kinds' descriptions
    ("panel",),  # the control models, the keyboard, the auto-hide
    ("colour", "storage", "sound"),  # colours and the sweep; history, settings, files; tones
    ("film",),  # the films: pictures encoded, put in place by the storage's writer
    ("tools",),  # the stroke tools (they read the colours and write the history)
    ("editor",),  # the composition root
    ("window",),  # the Qt view
    ("app",),  # the program
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ROOMS = re.compile(r'\brooms\s*\(\s*\)')
ABOVE_THE_EDITOR = ("window", "app")


def floor_of(folder):
    for i, floor in enumerate(FLOORS):
        if folder in floor:
            return i
    return None


def check(repo):
    src = os.path.join(repo, "src")
    problems = []
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        mine = floor_of(folder)
        sources = [f for _, _, fs in os.walk(os.path.join(src, folder)) for f in fs
                   if f.endswith((".h", ".cpp"))]
        if mine is None and sources:
            problems.append("src/%s: a folder with no floor (add it to %s)" % (folder, __file__))
            continue
        if mine is None:
            continue
        for dirpath, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, repo)
                with open(path, encoding="utf-8") as f:
                    for n, line in enumerate(f, 1):
                        if folder in ABOVE_THE_EDITOR and ROOMS.search(line):
                            problems.append("%s:%d: %s/ reaches into the editor's rooms" %
                                            (rel, n, folder))
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1).split("/")[0]
                        theirs = floor_of(target)
                        if theirs is not None and theirs > mine:
                            problems.append("%s:%d: %s/ includes %s, a floor above it" %
                                            (rel, n, folder, m.group(1)))
    return problems


def main(argv):
    repo = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    problems = check(repo)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
