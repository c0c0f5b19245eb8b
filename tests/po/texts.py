#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every text the user sees goes through the catalogue, and that the catalogues
Velimo must have complete are complete.

    texts.py REPO [TEMPLATE]

1. In the sources (src/), a string literal is marked when it is the text of translate("..."),
   translate_in(language, "..."), translate_plural("...", "...", n),
   translate_plural_in(language, "...", "...", n) or marked("..."). An unmarked literal fails when it holds a
   letter outside ASCII (a French text left in the code), or when it is shown: given to a
   caption, a hint, a message, a question, a dialog's title or filter, a button of a box, or
   written to the standard error. A literal shown as it is in every language (a key's name,
   the program's name and version) says so with a comment "untranslated" on its line or on
   a comment line just before it.
2. Every catalogue of po/LINGUAS (English and French among them) translates every text of
   the template TEMPLATE (the build's velimo.pot), has no fuzzy or untranslated entry, and
   names its plural rule (a Plural-Forms header).
3. The languages of po/LINGUAS are those the program chooses among (`text_languages`,
   src/base/language.h), each with its po/<language>.po; and each but English has its
   manual page's translation, man/po/<language>.po, listed in man/po4a.cfg.
"""
import os
import re
import subprocess
import sys

# Calls whose string arguments the user sees.
SHOWN_BY = {
    "set_caption", "button", "group", "check_box", "label", "always_hint", "message", "error",
    "question", "setWindowTitle", "addButton", "setNameFilters", "setToolTip", "setText",
    "fputs", "fprintf", "puts", "setLabelText", "information", "warning", "critical",
}
# Members whose value the user sees.
SHOWN_AS = re.compile(r"\.(hint|title|filter|text|caption)\s*=\s*$")
MARKERS = ("translate", "marked")
PLURAL_MARKERS = ("translate_plural", "translate_plural_in")
# Build tools the user never runs.
NOT_SHOWN_FILES = {"src/app/make_icons.cpp"}

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def code_and_literals(text):
    """The text with comments blanked (lines kept), and each string literal's span."""
    out = []
    literals = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "'":
            m = re.compile(r"'(?:[^'\\\n]|\\.)*'").match(text, i)
            end = m.end() if m else i + 1
            out.append(text[i:end])
            i = end
        elif c == '"':
            m = LITERAL.match(text, i)
            end = m.end() if m else i + 1
            literals.append((i, end))
            out.append(text[i:end])
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out), literals


def enclosing_call(code, start):
    """The name of the call whose parentheses hold `start`, and the code before the literal
    inside them."""
    depth = 0
    i = start - 1
    while i >= 0:
        c = code[i]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                m = re.search(r"([A-Za-z_]\w*)\s*$", code[:i])
                return (m.group(1) if m else ""), code[i + 1:start]
            depth -= 1
        elif c == '"':
            # skip over a literal backwards
            j = i - 1
            while j >= 0 and not (code[j] == '"' and (j == 0 or code[j - 1] != "\\")):
                j -= 1
            i = j
        elif c == ";" or c == "{" and depth == 0 and code[i - 1:i] == ")":
            return "", ""
        i -= 1
    return "", ""


def unmarked_texts(root):
    failures = []
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if relative in NOT_SHOWN_FILES:
                continue
            with open(path, encoding="utf-8") as f:
                text = f.read()
            code, literals = code_and_literals(text)
            lines = text.split("\n")
            for start, end in literals:
                literal = text[start:end]
                line_number = text.count("\n", 0, start) + 1
                if "untranslated" in lines[line_number - 1] or (
                        line_number > 1 and
                        re.match(r"\s*//.*untranslated", lines[line_number - 2])):
                    continue
                call, inside = enclosing_call(code, start)
                # Literals joined to this one stand with it: the call's first argument.
                before = re.sub(r'("(?:[^"\\]|\\.)*"\s*)+$', "", inside).rstrip()
                if call in MARKERS and before == "":
                    continue
                if call == "translate_in" and re.fullmatch(r"[^,]*,", before.strip()):
                    continue
                # translate_plural's two texts, after translate_plural_in's language.
                joined = r'(\s*"(?:[^"\\]|\\.)*")+\s*,'
                if call in PLURAL_MARKERS and re.fullmatch(
                        ("" if call == "translate_plural" else r"[^,\"]*,") + "(" + joined +
                        ")?", before.strip()):
                    continue
                shown = call in SHOWN_BY
                line_start = text.rfind("\n", 0, start) + 1
                if SHOWN_AS.search(code[line_start:start]):
                    shown = True
                if not any(ch.isalpha() for ch in literal[1:-1]):
                    shown = False  # punctuation, numbers, separators
                french = any(ord(ch) > 127 for ch in literal)
                if shown or french:
                    failures.append(f"{relative}:{line_number}: {literal} is not marked for "
                                    "translation")
    return failures


def listed_languages(root):
    """The languages of po/LINGUAS, English and French when it is missing."""
    linguas = os.path.join(root, "po", "LINGUAS")
    if not os.path.exists(linguas):
        return ["fr", "en"]
    with open(linguas, encoding="utf-8") as f:
        return [w for line in f if not line.lstrip().startswith("#") for w in line.split()]


def incomplete_catalogues(root, template):
    failures = []
    for language in listed_languages(root):
        po = os.path.join(root, "po", language + ".po")
        if not os.path.exists(po):
            continue  # said by languages_differ
        with open(po, encoding="utf-8") as f:
            if not re.search(r'^"Plural-Forms: nplurals=\d+; plural=', f.read(), re.M):
                failures.append(f"{po}: no Plural-Forms header")
        po = os.path.join(root, "po", language + ".po")
        for option, what in (("--untranslated", "untranslated"), ("--only-fuzzy", "fuzzy")):
            result = subprocess.run(["msgattrib", option, "--no-obsolete", po],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                failures.append(f"{po}: {result.stderr.strip()}")
                continue
            ids = re.findall(r'^msgid "(.+)"$', result.stdout, re.M)
            for msgid in ids:
                failures.append(f"{po}: {what}: \"{msgid}\"")
        if template:
            result = subprocess.run(["msgcmp", po, template], capture_output=True, text=True)
            if result.returncode != 0:
                failures.append(f"{po}: lacks texts of the template:\n{result.stderr.strip()}")
    return failures


def languages_differ(root):
    failures = []
    linguas = os.path.join(root, "po", "LINGUAS")
    header = os.path.join(root, "src", "base", "language.h")
    if not os.path.exists(linguas) or not os.path.exists(header):
        return failures
    listed = listed_languages(root)
    with open(header, encoding="utf-8") as f:
        m = re.search(r"text_languages\b[^{;]*\{([^}]*)\}", f.read())
    chosen = re.findall(r'"([^"]+)"', m.group(1)) if m else []
    if sorted(listed) != sorted(chosen):
        failures.append(f"po/LINGUAS lists {listed}, text_languages {chosen}")
    for language in listed:
        if not os.path.exists(os.path.join(root, "po", language + ".po")):
            failures.append(f"po/LINGUAS lists {language} without po/{language}.po")
    # The manual page: written in English, translated into each other language.
    config = os.path.join(root, "man", "po4a.cfg")
    if os.path.exists(config):
        with open(config, encoding="utf-8") as f:
            m = re.search(r"^\[po4a_langs\](.*)$", f.read(), re.M)
        manual = sorted(m.group(1).split()) if m else []
        wanted = sorted(language for language in listed if language != "en")
        if manual != wanted:
            failures.append(f"man/po4a.cfg translates the manual into {manual}, po/LINGUAS "
                            f"lists {wanted}")
        for language in wanted:
            if not os.path.exists(os.path.join(root, "man", "po", language + ".po")):
                failures.append(f"po/LINGUAS lists {language} without man/po/{language}.po")
    return failures


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    template = argv[2] if len(argv) > 2 else None
    failures = (unmarked_texts(root) + incomplete_catalogues(root, template) +
                languages_differ(root))
    for f in failures:
        print(f)
    if failures:
        return 1
    print("every text the user sees is marked, and the catalogues of "
          + ", ".join(listed_languages(root)) + " are complete")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
