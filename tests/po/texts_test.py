#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The texts check on made-up trees: each case is a source file and catalogues, and whether the
check must fail."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "texts.py")

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
COMPLETE = HEADER + 'msgid "Save"\nmsgstr "Sauve"\n'

CASES = [
    # (name, source, fr.po, fails)
    ("marked", 'void f() { button(b, translate("Save")); }\n', COMPLETE, False),
    ("a table's text", 'const char* t = marked("Save");\n', COMPLETE, False),
    ("unmarked caption", 'void f() { button(b, "Save"); }\n', COMPLETE, True),
    ("unmarked message", 'void f() { platform.message("Saved"); }\n', COMPLETE, True),
    ("unmarked hint", 'void f() { b.hint = "click"; }\n', COMPLETE, True),
    ("French left in the code", 'std::string s = "répertoire";\n', COMPLETE, True),
    ("French in a comment", '// "répertoire"\nint x;\n', COMPLETE, False),
    ("a key, said untranslated", 'void f() {\n    // untranslated: a key\n'
     '    button(b, "K");\n}\n', COMPLETE, False),
    ("not a letter", 'void f() { label(l, "<"); }\n', COMPLETE, False),
    ("the command line", 'auto t = translate_in(language, "Save");\n', COMPLETE, False),
    ("a file name", 'std::string n = "velimo.prm";\n', COMPLETE, False),
    ("untranslated entry", 'auto t = translate("Save");\n',
     HEADER + 'msgid "Save"\nmsgstr ""\n', True),
    ("fuzzy entry", 'auto t = translate("Save");\n',
     HEADER + '#, fuzzy\nmsgid "Save"\nmsgstr "Sauve"\n', True),
]


def run(source, fr, linguas=None, languages=None):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "src"))
        os.makedirs(os.path.join(root, "po"))
        with open(os.path.join(root, "src", "a.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        with open(os.path.join(root, "po", "fr.po"), "w", encoding="utf-8") as f:
            f.write(fr)
        with open(os.path.join(root, "po", "en.po"), "w", encoding="utf-8") as f:
            f.write(COMPLETE.replace('"Sauve"', '"Save"'))
        if linguas is not None:
            with open(os.path.join(root, "po", "LINGUAS"), "w", encoding="utf-8") as f:
                f.write(linguas)
            os.makedirs(os.path.join(root, "src", "base"))
            with open(os.path.join(root, "src", "base", "language.h"), "w") as f:
                f.write("inline constexpr std::array<std::string_view, 2> text_languages{"
                        + languages + "};\n")
        return subprocess.run([sys.executable, CHECK, root], capture_output=True,
                              text=True).returncode


def main():
    wrong = 0
    for name, source, fr, fails in CASES:
        status = run(source, fr)
        if (status != 0) != fails:
            print(f"{name}: the check {'passed' if status == 0 else 'failed'}")
            wrong += 1
    for name, linguas, languages, fails in [
        ("the same languages", "# fr and en\nfr\nen\n", '"fr", "en"', False),
        ("a language not chosen", "fr\nen\nde\n", '"fr", "en"', True),
        ("a language chosen but not listed", "fr\nen\n", '"fr", "en", "pt_BR"', True),
        ("a language without its catalogue", "fr\nen\nde\n", '"fr", "en", "de"', True),
    ]:
        status = run("int x;\n", COMPLETE, linguas, languages)
        if (status != 0) != fails:
            print(f"{name}: the check {'passed' if status == 0 else 'failed'}")
            wrong += 1
    if wrong:
        return 1
    print(f"the texts check is right on all {len(CASES) + 4} made-up trees")
    return 0


if __name__ == "__main__":
    sys.exit(main())
