#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""NEWS, the one list of what each version brings, made into what the system reads of it.

NEWS holds one entry per version, newest first:

    Velimo 2.0 (2026-12-16)

      * What this version brings, wrapped at 80 columns at most, each
        following line indented by four spaces.
      * ...

    news.py NEWS latest
        prints the newest entry's version and date, separated by a semicolon
    news.py NEWS debian-changelog OUTPUT MAINTAINER
        writes the Debian changelog of the package velimo (a native package's
        usr/share/doc/velimo/changelog)
    news.py NEWS metainfo TEMPLATE OUTPUT
        writes the AppStream metadata: TEMPLATE with its line "@RELEASES@"
        replaced by the <releases> element
"""

import datetime
import email.utils
import re
import sys
from xml.sax.saxutils import escape

HEADER = re.compile(r"^Velimo (\d+(?:\.\d+)*) \((\d{4}-\d{2}-\d{2})\)$")
WIDTH = 80


class NewsError(Exception):
    pass


def read(path):
    """The entries, newest first: (version, date, [item, ...]), each item its lines."""
    entries = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        if len(line) > WIDTH:
            raise NewsError(f"{where}: longer than {WIDTH} columns")
        if line != line.rstrip():
            raise NewsError(f"{where}: spaces at the end of the line")
        header = HEADER.match(line)
        if header:
            try:
                date = datetime.date.fromisoformat(header.group(2))
            except ValueError:
                raise NewsError(f"{where}: no such date {header.group(2)}") from None
            if entries and not entries[-1][2]:
                raise NewsError(f"{where}: the entry before has no item")
            entries.append((header.group(1), date, []))
        elif line == "":
            continue
        elif not entries:
            raise NewsError(f"{where}: expected 'Velimo VERSION (YYYY-MM-DD)'")
        elif line.startswith("  * ") and line[4:].strip():
            entries[-1][2].append([line[4:]])
        elif line.startswith("    ") and line[4:].strip() and entries[-1][2]:
            entries[-1][2][-1].append(line[4:])
        else:
            raise NewsError(f"{where}: expected an item ('  * ') or its next line ('    ')")
    if not entries:
        raise NewsError(f"{path}: no entry")
    if not entries[-1][2]:
        raise NewsError(f"{path}: the last entry has no item")
    versions = [e[0] for e in entries]
    if len(set(versions)) != len(versions):
        raise NewsError(f"{path}: a version has two entries")
    for newer, older in zip(entries, entries[1:]):
        if newer[1] < older[1]:
            raise NewsError(f"{path}: {newer[0]} is dated before {older[0]}")
    return entries


def debian_changelog(entries, maintainer):
    out = []
    for version, date, items in entries:
        moment = datetime.datetime(date.year, date.month, date.day, tzinfo=datetime.timezone.utc)
        out.append(f"velimo ({version}) unstable; urgency=medium\n\n")
        for item in items:
            out.append("  * " + "\n    ".join(item) + "\n")
        out.append(f"\n -- {maintainer}  {email.utils.format_datetime(moment)}\n\n")
    return "".join(out).rstrip("\n") + "\n"


def releases(entries, indent):
    p = " " * indent
    out = [f"{p}<releases>\n"]
    for version, date, items in entries:
        out.append(f'{p}  <release version="{version}" date="{date.isoformat()}">\n')
        out.append(f"{p}    <description>\n{p}      <ul>\n")
        for item in items:
            out.append(f"{p}        <li>{escape(' '.join(item))}</li>\n")
        out.append(f"{p}      </ul>\n{p}    </description>\n{p}  </release>\n")
    out.append(f"{p}</releases>\n")
    return "".join(out)


def metainfo(entries, template):
    lines = template.split("\n")
    places = [i for i, line in enumerate(lines) if line.strip() == "@RELEASES@"]
    if len(places) != 1:
        raise NewsError("the template needs exactly one line '@RELEASES@'")
    i = places[0]
    indent = len(lines[i]) - len(lines[i].lstrip())
    return "\n".join(lines[:i]) + "\n" + releases(entries, indent) + "\n".join(lines[i + 1 :])


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    news, command, rest = arguments[0], arguments[1], arguments[2:]
    try:
        entries = read(news)
        if command == "latest" and not rest:
            print(f"{entries[0][0]};{entries[0][1].isoformat()}")
        elif command == "debian-changelog" and len(rest) == 2:
            write(rest[0], debian_changelog(entries, rest[1]))
        elif command == "metainfo" and len(rest) == 2:
            with open(rest[0], encoding="utf-8") as f:
                write(rest[1], metainfo(entries, f.read()))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (NewsError, OSError) as e:
        print(f"news.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
