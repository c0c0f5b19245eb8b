#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the folders of src/ include only downward, and fails on any include that
climbs; and that docs/ARCHITECTURE.md, the map of the code, names only what the code has.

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
    # colours and the sweep; history, settings, files; the picture formats (BMP, PNG, JPEG),
    # which write through the storage's whole-file writes and which the history reads; tones
    ("colour", "storage", "formats", "sound"),
    ("film",),  # the films: pictures encoded, put in place by the storage's writer
    ("tools",),  # the stroke tools (they read the colours and write the history)
    ("editor",),  # the composition root
    ("window",),  # the Qt view
    ("app",),  # the program
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# The code the map's names are looked for in.
CODE_FOLDERS = ("src", "tests", "bench", "fuzz", "scripts", "cmake", "po", "man", "data")
CODE_FILES = (".h", ".cpp", ".py", ".sh", ".txt", ".cmake")
SPAN = re.compile(r"`([^`\n]+)`")
# A name of code: identifiers joined by ::, perhaps called.
NAME = re.compile(r"^~?[A-Za-z_]\w*(::~?[A-Za-z_]\w*)*(\(.*\))?$")
WORD = re.compile(r"~?[A-Za-z_]\w*")
TOP_FOLDERS = ("src/", "tests/", "bench/", "fuzz/", "scripts/", "docs/", "man/", "po/",
               "data/", "cmake/", ".ci/")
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


def code_words(repo):
    words = set()
    for folder in CODE_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(repo, folder)):
            if os.sep + "data" in dirpath or os.sep + "corpus" in dirpath:
                continue
            for name in files:
                if name.endswith(CODE_FILES) or name == "CMakeLists.txt":
                    with open(os.path.join(dirpath, name), encoding="utf-8",
                              errors="replace") as f:
                        words.update(WORD.findall(f.read()))
    for name in os.listdir(repo):
        if name.endswith(".txt") or name == "CMakeLists.txt":
            with open(os.path.join(repo, name), encoding="utf-8", errors="replace") as f:
                words.update(WORD.findall(f.read()))
    return words


def path_exists(repo, span):
    """A path of the repository, from its top or from src/ (a source file's floor), with * for
    any part of a name; "picture.*" names a file of src/ wherever it is."""
    import glob
    candidates = [span] + [os.path.join(top, "**", span) for top in TOP_FOLDERS]
    for c in candidates:
        if glob.glob(os.path.join(repo, c), recursive=True):
            return True
    return False


def check_map(repo):
    """Every name of code docs/ARCHITECTURE.md gives in backquotes is in the code, and every
    file of the repository it names is there."""
    doc = os.path.join(repo, "docs", "ARCHITECTURE.md")
    if not os.path.exists(doc):
        return []
    with open(doc, encoding="utf-8") as f:
        lines = f.read().split("\n")
    words = code_words(repo)
    problems = []
    fenced = False
    for n, line in enumerate(lines, 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        for span in SPAN.findall(line):
            span = span.strip()
            if "<" in span:
                continue
            if span.startswith(TOP_FOLDERS) or re.match(r"^[\w*]+/[\w*./]*\.[\w*]+$", span) or \
                    re.match(r"^[\w*]+\.(h|cpp|py|sh|md|txt|po|\*)$", span):
                if not path_exists(repo, span):
                    problems.append("docs/ARCHITECTURE.md:%d: `%s` is not a file of the "
                                    "repository" % (n, span))
                continue
            if not NAME.match(span):
                continue
            called = span.split("(")[0]
            for word in called.split("::"):
                word = word.lstrip("~")
                if word not in words:
                    problems.append("docs/ARCHITECTURE.md:%d: `%s`: %s is not in the code" %
                                    (n, span, word))
    return problems


def main(argv):
    repo = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    problems = check(repo) + check_map(repo)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
