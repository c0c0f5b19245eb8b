#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renames Velimo's French code names into English, on any checkout:

    python3 scripts/rename/rename.py REPO   # moves the files (git mv), rewrites the sources
    python3 scripts/rename/rename.py REPO --dry-run   # says what it would change
    python3 scripts/rename/rename.py --files F...     # these files only (no moves), paths
                                                      # relative to the repository top

Idempotent: a second run changes nothing. What it reads, beside this script:
  moves.txt       file and folder moves, in order
  map_types.txt   C++ types and enumerators  (see the format at its top)
  map_names.txt   C++ functions, members, locals, constants, test names
  map_build.txt   CMake, shell and Python names, and fragments of paths in their strings
  strings.txt     fragments of string literals in C++ sources (file names of test data)

In C++ sources, code is renamed by whole identifiers; a string literal whose whole text is a
mapped code name with an underscore (a control's object name, an environment variable) is
renamed too, and #include paths follow the moves; other string literals (what the user
sees) are left alone. In comments, only what is plainly code is renamed: a word with an
underscore, a qualified name, a word before "(" or after "." / "->", a type name of the map,
and anything in backquotes; text in double quotes (the captions) is left alone.
"""
import os
import re
import subprocess
import sys
import tokenize
import io

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from cxxtok import segments  # noqa: E402

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
CXX_EXT = (".cpp", ".h", ".hpp", ".cc")


class Map:
    """A token map with qualified, regular-expression and path-scoped entries."""

    def __init__(self):
        self.tokens = {}
        self.scoped = []  # (prefixes, {old: new})
        self.qualified = []  # (regex, replacement)
        self.regexes = []  # (regex, replacement)
        self.types = set()
        self.comment_words = []  # (prefixes or None, {old: new}): plain words of comments

    def load(self, path, types=False):
        for n, raw in enumerate(open(path, encoding="utf-8"), 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("re:"):
                pat, repl = raw.rstrip("\n")[3:].split("\t")
                self.regexes.append((re.compile(pat), repl))
                continue
            parts = line.split()
            if parts[0].startswith("cmt:"):
                parts[0] = parts[0][4:]
                if not parts[0]:
                    parts = parts[1:]
                prefixes = None
                if parts[0].startswith("@"):
                    prefixes = tuple(parts[0][1:].split(","))
                    parts = parts[1:]
                self.comment_words.append((prefixes, {parts[0]: parts[1]}))
                continue
            if parts[0].startswith("@"):
                prefixes = tuple(parts[0][1:].split(","))
                old, new = parts[1], parts[2]
                for p, m in self.scoped:
                    if p == prefixes:
                        m[old] = new
                        break
                else:
                    self.scoped.append((prefixes, {old: new}))
                continue
            if len(parts) != 2:
                raise SystemExit(f"{path}:{n}: expected 'old new': {line}")
            old, new = parts
            if old == new:
                continue
            if "::" in old:
                a, b = old.split("::")
                self.qualified.append((re.compile(r"\b%s(\s*::\s*)%s\b" % (a, b)), new))
                continue
            if old in self.tokens and self.tokens[old] != new:
                raise SystemExit(f"{path}:{n}: {old} mapped twice")
            self.tokens[old] = new
            if types:
                self.types.add(old)

    def check(self):
        olds = set(self.tokens)
        for prefixes, m in self.scoped:
            olds |= set(m)
        clash = sorted(n for n in set(self.tokens.values()) if n in self.tokens)
        if clash:
            raise SystemExit("new names that are also old names (not idempotent): "
                             + ", ".join(clash))

    def token_for(self, word, rel):
        for prefixes, m in self.scoped:
            if word in m and any(rel.startswith(p) for p in prefixes):
                return m[word]
        return self.tokens.get(word)

    def code(self, text, rel):
        for rx, repl in self.regexes:
            text = rx.sub(repl, text)
        for rx, new in self.qualified:
            a, b = new.split("::")
            text = rx.sub(lambda m: a + m.group(1) + b, text)
        return IDENT.sub(lambda m: self.token_for(m.group(), rel) or m.group(), text)


def load_pairs(path):
    pairs = []
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if line and not line.startswith("#"):
            old, new = line.split()
            pairs.append((old, new))
    return pairs


def load_strings(path):
    """(prefixes or None, old, new) fragments of string literals."""
    out = []
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        parts = [x.replace("\\x20", " ") for x in line.split()]  # \x20: a space
        if parts[0].startswith("@"):
            out.append((tuple(parts[0][1:].split(",")), parts[1], parts[2]))
        else:
            out.append((None, parts[0], parts[1]))
    return out


def strings_for(rel):
    return [(o, n) for p, o, n in STRINGS if p is None or (rel and rel.startswith(p))]


CXX = Map()
CXX.load(os.path.join(HERE, "map_types.txt"), types=True)
CXX.load(os.path.join(HERE, "map_names.txt"))
CXX.check()
BUILD = Map()
BUILD.load(os.path.join(HERE, "map_build.txt"))
MOVES = load_pairs(os.path.join(HERE, "moves.txt"))
STRINGS = load_strings(os.path.join(HERE, "strings.txt"))


def include_map():
    """#include paths ("engine/gestes.h") from the moves of src/ and tests/ files."""
    m = {}
    for old, new in MOVES:
        for root in ("src/", "tests/"):
            if old.startswith(root) and new.startswith(root) and old.endswith(".h"):
                m[old[len(root):]] = new[len(root):]
    return m


INCLUDES = include_map()


def local_include(body, rel):
    """The new name of an included file: from src/ or tests/, from the including file's own
    folder, or the .moc file made from a moved source."""
    if body in INCLUDES:
        return INCLUDES[body]
    here = os.path.dirname(rel or "")
    for old, new in MOVES:
        if here and old == here + "/" + body and os.path.dirname(new) == here:
            return os.path.basename(new)
        if body.endswith(".moc") and old.endswith(".cpp") and \
                os.path.basename(old)[:-4] == body[:-4]:
            return os.path.basename(new)[:-4] + ".moc"
    return None


def code_like(comment, start, end, word):
    """Whether a word in a comment is plainly a code name."""
    if "_" in word.strip("_") or word in CXX.types or re.fullmatch(r"k[A-Z]\w*", word):
        return True
    if comment[:start].rstrip().endswith("namespace"):
        return True
    before = comment[max(0, start - 2):start]
    after = comment[end:end + 2]
    if before.endswith(("::", ".", "->", "`")) or after.startswith(("::", "(", "`")):
        return True
    return False


def comment_paths():
    """File names as comments give them: a path under src/ or tests/, or a file name alone
    where only one file has it."""
    pairs = []
    basenames = {}
    for old, new in MOVES:
        if "." not in os.path.basename(old):
            continue
        for root in ("src/", "tests/"):
            if old.startswith(root) and new.startswith(root):
                pairs.append((old[len(root):], new[len(root):]))
        basenames.setdefault(os.path.basename(old), set()).add(os.path.basename(new))
        pairs.append((old, new))
    # "stem.*": a header and its source moved together
    stems = {}
    for old, new in MOVES:
        if old.endswith((".h", ".cpp")) and new.endswith((".h", ".cpp")):
            o, n = old.rsplit(".", 1)[0], new.rsplit(".", 1)[0]
            stems.setdefault(o, set()).add(n)
    for o, news in stems.items():
        if len(news) == 1:
            n = next(iter(news))
            pairs.append((o + ".*", n + ".*"))
            for root in ("src/", "tests/"):
                if o.startswith(root) and n.startswith(root):
                    pairs.append((o[len(root):] + ".*", n[len(root):] + ".*"))
            basenames.setdefault(os.path.basename(o) + ".*", set()).add(os.path.basename(n) + ".*")
    for b, news in basenames.items():
        if len(news) == 1:
            pairs.append((b, next(iter(news))))
    pairs.sort(key=lambda p: -len(p[0]))
    return [(re.compile(r"(?<![\w/.-])%s(?![\w-])" % re.escape(o)), n) for o, n in pairs]


COMMENT_PATHS = comment_paths()


def rename_comment(text, rel):
    for rx, new in COMMENT_PATHS:
        text = rx.sub(new, text)
    for rx, new in CXX.qualified:
        a, b = new.split("::")
        text = rx.sub(lambda m: a + m.group(1) + b, text)
    out = []
    pos = 0
    # Double-quoted captions stay as they are; backquoted names are code.
    for m in re.finditer(r'"[^"\n]*"|`[^`\n]*`', text):
        out.append(rename_comment_words(text[pos:m.start()], rel))
        q = m.group()
        if q.startswith("`"):
            q = "`" + CXX.code(q[1:-1], rel) + "`"
        out.append(q)
        pos = m.end()
    out.append(rename_comment_words(text[pos:], rel))
    return "".join(out)


def rename_comment_words(text, rel):
    def repl(m):
        w = m.group()
        new = CXX.token_for(w, rel)
        if new and code_like(text, m.start(), m.end(), w):
            return new
        for prefixes, words in CXX.comment_words:
            if w in words and (prefixes is None or any(rel.startswith(p) for p in prefixes)):
                return words[w]
        return w

    return IDENT.sub(repl, text)


def rename_string(lit, rel, is_include):
    q = lit[0]
    body = lit[1:-1] if lit.endswith(q) and len(lit) >= 2 else lit[1:]
    if lit.startswith("R"):
        return lit
    if is_include:
        local = local_include(body, rel)
        if local:
            return q + local + q
    if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", body) and ("_" in body.strip("_")):
        new = CXX.token_for(body, rel)
        if new:
            return q + new + q
    for old, new in strings_for(rel):
        if old.startswith('"') and old.endswith('"'):
            if q + body + q == old:
                body = new[1:-1]
        else:
            body = body.replace(old, new)
    return q + body + (q if lit.endswith(q) and len(lit) >= 2 else "")


def rename_cxx(text, rel):
    out = []
    segs = segments(text)
    for i, (kind, s) in enumerate(segs):
        if kind == "code":
            out.append(CXX.code(s, rel))
        elif kind == "comment":
            out.append(rename_comment(s, rel))
        elif kind == "string":
            prev = "".join(x[1] for x in segs[max(0, i - 1):i])
            is_include = re.search(r"#\s*include\s*$", prev) is not None
            out.append(rename_string(s, rel, is_include))
        else:
            out.append(s)
    return "".join(out)


def path_pairs(rel):
    """The moves as the file at `rel` names them: from the top, and from its own folder."""
    here = os.path.dirname(rel)
    pairs = []
    for old, new in MOVES:
        pairs.append((old, new))
        if here and old.startswith(here + "/") and new.startswith(here + "/"):
            pairs.append((old[len(here) + 1:], new[len(here) + 1:]))
    pairs.sort(key=lambda p: -len(p[0]))
    return pairs


def rename_paths(text, rel):
    for old, new in path_pairs(rel):
        text = re.sub(r"(?:(?<=\}/)|(?<![\w./-]))%s(?![\w-])" % re.escape(old), new, text)
    return text


def rename_build(text, rel):
    """CMake and shell: names and paths, everywhere but in comments."""
    text = rename_paths(text, rel)
    for old, new in strings_for(rel):
        if "/" in old or "." in old or "-" in old:
            text = text.replace(old, new)
    out = []
    for line in text.splitlines(keepends=True):
        stripped = line.lstrip()
        if stripped.startswith("#") and not stripped.startswith("#!"):
            # Comments: only names that are plainly code (upper case, or with an underscore).
            out.append(IDENT.sub(lambda m: (BUILD.token_for(m.group(), rel) or m.group())
                                 if ("_" in m.group().strip("_") or
                                     (m.group().isupper() and len(m.group()) > 2))
                                 else m.group(), line))
            continue
        out.append(BUILD.code(line, rel))
    return "".join(out)


def sort_source_lists(text):
    """In a CMakeLists.txt, runs of lines that each name one source file, sorted."""
    lines = text.splitlines(keepends=True)
    out, run = [], []
    is_source = re.compile(r"^\s+[\w./-]+\.(cpp|h)\s*$")
    for ln in lines + [""]:
        if ln and is_source.match(ln):
            run.append(ln)
            continue
        out.extend(sorted(run, key=lambda l: l.strip()))
        run = []
        out.append(ln)
    return "".join(out)


def rename_python(text, rel):
    text = rename_paths(text, rel)
    try:
        toks = list(tokenize.generate_tokens(io.StringIO(text).readline))
    except (tokenize.TokenError, SyntaxError):
        return text
    lines = text.splitlines(keepends=True)
    # Rebuild by replacing NAME tokens and path fragments in strings, from the end.
    edits = []
    for t in toks:
        if t.type == tokenize.NAME:
            new = BUILD.token_for(t.string, rel)
            if new:
                edits.append((t.start, t.end, new))
        elif t.type == tokenize.STRING:
            s = t.string
            for old, new in strings_for(rel):
                s = s.replace(old, new)
            if s != t.string:
                edits.append((t.start, t.end, s))
    offsets = [0]
    for ln in lines:
        offsets.append(offsets[-1] + len(ln))
    for (sr, sc), (er, ec), new in sorted(edits, reverse=True):
        a = offsets[sr - 1] + sc
        b = offsets[er - 1] + ec
        text = text[:a] + new + text[b:]
    return text


def kind_of(rel, text):
    base = os.path.basename(rel)
    if rel.endswith(CXX_EXT):
        return "cxx"
    if base == "CMakeLists.txt" or rel.endswith(".cmake"):
        return "build"
    if rel.endswith(".py"):
        return "python"
    if rel.endswith((".sh", ".bash")) or text.startswith("#!/bin/sh") or \
            text.startswith("#!/usr/bin/env bash") or text.startswith("#!/bin/bash"):
        return "build"
    if base == ".gitignore":
        return "build"
    if rel == "docs/ARCHITECTURE.md":
        return "markdown"
    return None


def rename_text(rel, text):
    k = kind_of(rel, text)
    if k == "cxx":
        return rename_cxx(text, rel)
    if k == "build":
        new = rename_build(text, rel)
        if os.path.basename(rel) == "CMakeLists.txt" and new != text:
            new = sort_source_lists(new)
        return new
    if k == "python":
        return rename_python(text, rel)
    if k == "markdown":
        # Prose: only what is plainly code (backquoted names, paths, qualified names).
        return rename_comment(text, rel)
    return text


def git(repo, *args):
    return subprocess.check_output(["git", "-C", repo, *args], text=True)


def move_files(repo, dry):
    tracked = set(git(repo, "ls-files").splitlines())
    moved = 0
    for old, new in MOVES:
        olds = [old] if old in tracked else sorted(f for f in tracked if f.startswith(old + "/"))
        for o in olds:
            n = new + o[len(old):]
            if n in tracked:
                continue
            if dry:
                print(f"git mv {o} {n}")
            else:
                os.makedirs(os.path.join(repo, os.path.dirname(n)), exist_ok=True)
                subprocess.check_call(["git", "-C", repo, "mv", o, n])
            tracked.discard(o)
            tracked.add(n)
            moved += 1
    return moved


ROOTS = ("src/", "tests/", "bench/", "fuzz/", "scripts/", "man/", "cmake/", "data/", ".ci/", "docs/")


def candidates(repo):
    files = git(repo, "ls-files").splitlines()
    for f in files:
        if f.startswith(("tests/data/", "fuzz/corpus/", "scripts/rename/")) or \
                f.endswith((".po", ".6")) or f == "docs/RENAMES.md":
            continue
        if f.startswith(ROOTS) or "/" not in f:
            yield f


def clang_format(files):
    """The rewritten C++ sources formatted again (include order, aligned comments)."""
    files = [f for f in files if f.endswith(CXX_EXT)]
    if files and subprocess.run(["which", "clang-format"], capture_output=True).returncode == 0:
        for i in range(0, len(files), 50):
            subprocess.check_call(["clang-format", "-i", "--style=file", *files[i:i + 50]])


def rewrite(paths, repo, dry):
    changed = 0
    written = []
    for rel in paths:
        full = os.path.join(repo, rel) if repo else rel
        try:
            text = open(full, encoding="utf-8").read()
        except (UnicodeDecodeError, IsADirectoryError, FileNotFoundError):
            continue
        new = rename_text(rel, text)
        if new != text:
            changed += 1
            if dry:
                print(f"rewrite {rel}")
            else:
                with open(full, "w", encoding="utf-8") as f:
                    f.write(new)
                written.append(full)
    if not dry:
        clang_format(written)
    return changed


def main(argv):
    dry = "--dry-run" in argv
    argv = [a for a in argv if a != "--dry-run"]
    if argv and argv[0] == "--files":
        n = rewrite([os.path.relpath(f) if not os.path.isabs(f) else f for f in argv[1:]],
                    None, dry)
        print(f"{n} files rewritten")
        return
    if len(argv) != 1:
        raise SystemExit(__doc__)
    repo = os.path.abspath(argv[0])
    moved = move_files(repo, dry)
    n = rewrite(list(candidates(repo)), repo, dry)
    print(f"{moved} files moved, {n} files rewritten")


if __name__ == "__main__":
    main(sys.argv[1:])
