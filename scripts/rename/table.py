#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the old name -> new name table of the French-to-English rename, from the maps beside
this script, as Markdown on standard output:

    python3 scripts/rename/table.py > docs/RENAMES.md
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def rows(path):
    """(heading or None, cells) for each entry of a map, headings from its "# ---" lines."""
    for raw in open(os.path.join(HERE, path), encoding="utf-8"):
        line = raw.rstrip("\n")
        s = line.strip()
        if s.startswith("# ---"):
            yield s.strip("# -"), None
            continue
        if not s or s.startswith("#"):
            continue
        if s.startswith("re:"):
            pat, repl = line[3:].split("\t")
            yield None, ("`%s`" % pat.replace("|", "\\|"), "`%s`" % repl.replace("|", "\\|"),
                         "pattern")
            continue
        parts = [p.replace("\\x20", " ") for p in s.split()]
        where = ""
        if parts[0].startswith("cmt:"):
            parts[0] = parts[0][4:]
            if not parts[0]:
                parts = parts[1:]
            where = "comments"
            if parts[0].startswith("@"):
                where += " of " + ", ".join(parts[0][1:].split(","))
                parts = parts[1:]
        elif parts[0].startswith("@"):
            where = ", ".join("`%s`" % p for p in parts[0][1:].split(","))
            parts = parts[1:]
        old, new = parts[0], parts[1]
        if old != new:
            yield None, ("`%s`" % old, "`%s`" % new, where)


def table(out, title, path, intro):
    out.write("\n## %s\n\n%s\n" % (title, intro))
    started = False
    for heading, cells in rows(path):
        if heading is not None:
            out.write("\n### %s\n" % heading)
            started = False
            continue
        if not started:
            out.write("\n| old | new | where (all code when empty) |\n|---|---|---|\n")
            started = True
        out.write("| %s | %s | %s |\n" % cells)


def main():
    out = sys.stdout
    out.write("# Old names and new\n\n"
              "The code was French-named; it is English-named now. This table is made from the\n"
              "maps of the rename tool (`scripts/rename/`, see its README) by\n"
              "`python3 scripts/rename/table.py > docs/RENAMES.md`: change the maps, not this\n"
              "page. What the user sees (captions, messages, help, the file names the program\n"
              "writes such as `velimo.prm` and `~100.bmp`) kept its French.\n")
    out.write("\n## Files and folders\n\n| old | new |\n|---|---|\n")
    for raw in open(os.path.join(HERE, "moves.txt"), encoding="utf-8"):
        s = raw.strip()
        if s and not s.startswith("#"):
            old, new = s.split()
            out.write("| `%s` | `%s` |\n" % (old, new))
    table(out, "Types and enumerators", "map_types.txt",
          "A qualified entry (`A::b`) renames that enumerator only.")
    table(out, "Functions, members, locals, constants, tests", "map_names.txt",
          "Where a file is named, the entry holds in that file only (under its old or new "
          "path).")
    table(out, "CMake, shell and Python", "map_build.txt",
          "Targets, tests, variables and fragments of paths.")
    table(out, "Fragments of strings", "strings.txt",
          "File names of test data and seed corpora, and test-only texts.")


if __name__ == "__main__":
    main()
