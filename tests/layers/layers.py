#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the folders of src/ include only downward, and fails on any include that
climbs; that docs/ARCHITECTURE.md, the map of the code, and every page of docs/ it links
(directly or through another linked page) name only what the code has, and link no page that
is missing; and that no page of docs/ and no comment of the C++ sources (src/, tests/, bench/,
fuzz/) uses the project's retired private words.

    layers.py [REPO]

The layers, lowest first. A file may include files of its own folder, of its layer and of
the layers below; never of a layer above. A folder of src/ missing from the layers fails
too: a new folder is given its layer here. Above the editor, the view and the program reach
it only through its entry points and control models, never through its parts (`parts()`,
which tests and benchmarks use).
"""
import os
import re
import sys

LAYERS = [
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
# The editor's accessor of its parts, for tests and benchmarks only.
PARTS_ACCESSOR = re.compile(r'\bparts\s*\(\s*\)')
ABOVE_THE_EDITOR = ("window", "app")


def layer_of(folder):
    for i, layer in enumerate(LAYERS):
        if folder in layer:
            return i
    return None


def check(repo):
    src = os.path.join(repo, "src")
    problems = []
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        mine = layer_of(folder)
        sources = [f for _, _, fs in os.walk(os.path.join(src, folder)) for f in fs
                   if f.endswith((".h", ".cpp"))]
        if mine is None and sources:
            problems.append("src/%s: a folder with no layer (add it to %s)" % (folder, __file__))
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
                        if folder in ABOVE_THE_EDITOR and PARTS_ACCESSOR.search(line):
                            problems.append("%s:%d: %s/ reaches into the editor's parts "
                                            "(parts())" % (rel, n, folder))
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1).split("/")[0]
                        theirs = layer_of(target)
                        if theirs is not None and theirs > mine:
                            problems.append("%s:%d: %s/ includes %s, a layer above it" %
                                            (rel, n, folder, m.group(1)))
    return problems


def is_script(path):
    """A file with no extension that starts with #! (scripts/build, scripts/bench …)."""
    if "." in os.path.basename(path):
        return False
    with open(path, "rb") as f:
        return f.read(2) == b"#!"


def code_words(repo):
    words = set()
    for folder in CODE_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(repo, folder)):
            if os.sep + "data" in dirpath or os.sep + "corpus" in dirpath:
                continue
            for name in files:
                path = os.path.join(dirpath, name)
                if name.endswith(CODE_FILES) or name == "CMakeLists.txt" or is_script(path):
                    with open(path, encoding="utf-8", errors="replace") as f:
                        words.update(WORD.findall(f.read()))
    for name in os.listdir(repo):
        if name.endswith(".txt") or name == "CMakeLists.txt":
            with open(os.path.join(repo, name), encoding="utf-8", errors="replace") as f:
                words.update(WORD.findall(f.read()))
    return words


def path_exists(repo, span):
    """A path of the repository, from its top or from src/ (a source file's layer), with * for
    any part of a name; "picture.*" names a file of src/ wherever it is."""
    import glob
    candidates = [span] + [os.path.join(top, "**", span) for top in TOP_FOLDERS]
    for c in candidates:
        if glob.glob(os.path.join(repo, c), recursive=True):
            return True
    return False


# A link of a page to another page of the repository: [text](page.md) or [text](page.md#part),
# the part a heading's anchor.
LINK = re.compile(r"\]\(([^)\s#]+\.md)(#[^)\s]*)?\)")
FIRST_PAGE = os.path.join("docs", "ARCHITECTURE.md")
# The project's own words of old, retired for the field's common terms: each with the words
# to say instead. Whole words, in any case.
RETIRED = {"room": "module or part", "rooms": "modules or parts", "floor": "layer",
           "floors": "layers", "door": "entry point", "doors": "entry points",
           "told": "reported (to the user)"}
RETIRED_WORD = re.compile(r"\b(%s)\b" % "|".join(sorted(RETIRED)), re.IGNORECASE)


def anchors(repo, page):
    """The anchors of a page's headings, as GitHub makes them: lower case, punctuation left
    out, spaces made hyphens."""
    with open(os.path.join(repo, page), encoding="utf-8") as f:
        text = f.read()
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-")
            for h in re.findall(r"^#+ (.+)$", text, re.MULTILINE)}


def linked_pages(repo):
    """The first page and every page of docs/ it links, directly or through a linked page, in
    the order they are reached; and a problem for each link to a page that is missing."""
    pages = [FIRST_PAGE]
    problems = []
    if not os.path.exists(os.path.join(repo, FIRST_PAGE)):
        return [], []
    for page in pages:
        with open(os.path.join(repo, page), encoding="utf-8") as f:
            lines = f.read().split("\n")
        for n, line in enumerate(lines, 1):
            for target, anchor in LINK.findall(line):
                if "://" in target:
                    continue
                path = os.path.normpath(os.path.join(os.path.dirname(page), target))
                if not os.path.isfile(os.path.join(repo, path)):
                    problems.append("%s:%d: links to %s, a page that does not exist" %
                                    (page, n, path))
                    continue
                if anchor and anchor[1:] not in anchors(repo, path):
                    problems.append("%s:%d: links to %s%s, a part %s does not have" %
                                    (page, n, path, anchor, path))
                if path.startswith("docs" + os.sep) and path not in pages:
                    pages.append(path)
    return pages, problems


def prose_and_spans(lines):
    """Each line of a page with its number, cut into its prose (code spans taken out) and its
    code spans; a fenced block's lines are given as spans of their own (fenced=True)."""
    fenced = False
    for n, line in enumerate(lines, 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        yield n, SPAN.sub(" ", line), SPAN.findall(line), fenced


def is_path(span):
    return span.startswith(TOP_FOLDERS) or re.match(r"^[\w*]+/[\w*./]*\.[\w*]+$", span) or \
        re.match(r"^[\w*]+\.(h|cpp|py|sh|md|txt|po|\*)$", span)


def check_map(repo, page, words):
    """Every name of code the page gives in backquotes is in the code, and every file of the
    repository it names is there (fenced blocks are left out)."""
    with open(os.path.join(repo, page), encoding="utf-8") as f:
        lines = f.read().split("\n")
    problems = []
    for n, _, spans, fenced in prose_and_spans(lines):
        if fenced:
            continue
        for span in spans:
            span = span.strip()
            if "<" in span:
                continue
            if is_path(span):
                if not path_exists(repo, span):
                    problems.append("%s:%d: `%s` is not a file of the repository" %
                                    (page, n, span))
                continue
            if not NAME.match(span):
                continue
            called = span.split("(")[0]
            for word in called.split("::"):
                word = word.lstrip("~")
                if word not in words:
                    problems.append("%s:%d: `%s`: %s is not in the code" % (page, n, span, word))
    return problems


def check_words(repo, page, words):
    """The page says none of the retired words, in its prose or its fenced blocks; a code span
    may hold one only as a name of code the code still has."""
    with open(os.path.join(repo, page), encoding="utf-8") as f:
        lines = f.read().split("\n")
    problems = []
    for n, prose, spans, fenced in prose_and_spans(lines):
        found = [(w, "") for w in RETIRED_WORD.findall(prose)]
        for span in spans:
            span = span.strip()
            if is_path(span) or (NAME.match(span) and all(
                    w.lstrip("~") in words for w in span.split("(")[0].split("::"))):
                continue
            found += [(w, " in `%s`" % span) for w in RETIRED_WORD.findall(span)]
        for word, where in found:
            problems.append('%s:%d: "%s"%s: a retired word, say %s' %
                            (page, n, word, where, RETIRED[word.lower()]))
    return problems


# A C++ source's string and character literals (left out) and its comments.
LITERAL_OR_COMMENT = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/',
                                re.DOTALL)
# Where comments are checked for the retired words.
COMMENT_FOLDERS = ("src", "tests", "bench", "fuzz")
# A retired word a comment may still say as a name of code: a call (`floor(x)`, the maths'
# rounding down), a member (after `::` or `.`), `Rooms` as written.
NAME_IN_COMMENT = re.compile(r"(::|\.)\s*$")


def check_comments(repo, words):
    """No comment of the C++ sources says a retired word, but as a name of code the code has:
    in backquotes, called (`floor(`), or after `::` or `.`; `Rooms` as written."""
    problems = []
    for folder in COMMENT_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(repo, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, repo).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in LITERAL_OR_COMMENT.finditer(text):
                    comment = m.group(0)
                    if not comment.startswith("/"):
                        continue
                    first = text.count("\n", 0, m.start()) + 1
                    for k, line in enumerate(comment.split("\n")):
                        # Backquoted names of the code are left out; any other span is read.
                        names_only = all(
                            NAME.match(span) and all(w.lstrip("~") in words
                                                     for w in span.split("(")[0].split("::"))
                            for span in (s.strip() for s in SPAN.findall(line)))
                        prose = SPAN.sub(" ", line) if names_only else line
                        for w in RETIRED_WORD.finditer(prose):
                            after = prose[w.end():]
                            if after.startswith("(") and w.group(1) in words or \
                                    NAME_IN_COMMENT.search(prose[:w.start()]) or \
                                    w.group(1) == "Rooms":
                                continue
                            problems.append('%s:%d: "%s" in a comment: a retired word, say %s' %
                                            (rel, first + k, w.group(1),
                                             RETIRED[w.group(1).lower()]))
    return problems


def check_docs(repo):
    pages, problems = linked_pages(repo)
    docs = os.path.join(repo, "docs")
    if not pages and not os.path.isdir(docs):
        return problems
    words = code_words(repo)
    for page in pages:
        problems += check_map(repo, page, words)
    if os.path.isdir(docs):
        for name in sorted(os.listdir(docs)):
            if name.endswith(".md"):
                problems += check_words(repo, os.path.join("docs", name), words)
    return problems


def main(argv):
    repo = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    problems = check(repo) + check_docs(repo)
    if os.path.isdir(os.path.join(repo, "src")):
        problems += check_comments(repo, code_words(repo))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
