#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The texts check on made-up trees: each case is a source file and catalogues, and whether the
check must fail."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "texts.py")

HEADER = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Plural-Forms: nplurals=2; plural=(n > 1);\\n"\n\n')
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
    ("a count's texts", 'auto t = translate_plural("%1 tone", "%1 tones", n);\n', COMPLETE,
     False),
    ("a count's texts in a language",
     'auto t = translate_plural_in(language, "%1 tone", "%1 tones", n);\n', COMPLETE, False),
    ("a count's French left in the code", 'auto t = translate_plural(n == 1 ? "été" : "étés");\n',
     COMPLETE, True),
    ("no plural rule", 'auto t = translate("Save");\n',
     COMPLETE.replace('"Plural-Forms: nplurals=2; plural=(n > 1);\\n"\n', ""), True),
]


def run(source, fr, linguas=None, languages=None, others=None, manual=None, header=None):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "src"))
        os.makedirs(os.path.join(root, "po"))
        with open(os.path.join(root, "src", "a.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        with open(os.path.join(root, "po", "fr.po"), "w", encoding="utf-8") as f:
            f.write(fr)
        with open(os.path.join(root, "po", "en.po"), "w", encoding="utf-8") as f:
            f.write(COMPLETE.replace('"Sauve"', '"Save"'))
        for language, text in (others or {}).items():
            with open(os.path.join(root, "po", language + ".po"), "w", encoding="utf-8") as f:
                f.write(text)
        if manual is not None:
            os.makedirs(os.path.join(root, "man", "po"))
            with open(os.path.join(root, "man", "po4a.cfg"), "w", encoding="utf-8") as f:
                f.write("[po4a_langs] " + " ".join(manual) + "\n")
            for language in manual:
                with open(os.path.join(root, "man", "po", language + ".po"), "w") as f:
                    f.write(HEADER)
        if linguas is not None:
            with open(os.path.join(root, "po", "LINGUAS"), "w", encoding="utf-8") as f:
                f.write(linguas)
            os.makedirs(os.path.join(root, "src", "base"))
            if languages is None:
                languages = ", ".join(f'"{w}"' for w in linguas.split()
                                      if not w.startswith("#"))
            with open(os.path.join(root, "src", "base", "language.h"), "w") as f:
                f.write(header or "inline constexpr std::array<std::string_view, 2> "
                        "text_languages{" + languages + "};\n")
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
    # Every catalogue of po/LINGUAS must be complete, and have its manual page.
    german = COMPLETE.replace('"Sauve"', '"Speichern"')
    source = 'auto t = translate("Save");\n'
    three = ["fr", "de"]
    many = "inline constexpr auto text_languages = std::to_array<std::string_view>({\n" \
           '    "fr",\n    "en",\n    "de",\n'
    language_cases = [
        ("a third language, complete", {"de": german}, three, False),
        ("a third language, fuzzy", {"de": german.replace('msgid "Save"',
                                                          '#, fuzzy\nmsgid "Save"')}, three,
         True),
        ("a third language, untranslated", {"de": german.replace('"Speichern"', '""')}, three,
         True),
        ("a third language without its manual page", {"de": german}, ["fr"], True),
        ("a manual page in a language not listed", {"de": german}, three + ["it"], True),
    ]
    for name, others, manual, fails in language_cases:
        status = run(source, COMPLETE, "fr\nen\nde\n", None, others, manual)
        if (status != 0) != fails:
            print(f"{name}: the check {'passed' if status == 0 else 'failed'}")
            wrong += 1
    # text_languages written one a line, without its size.
    status = run(source, COMPLETE, "fr\nen\nde\n", None, {"de": german}, three, many + "});\n")
    if status != 0:
        print("text_languages one a line: the check failed")
        wrong += 1
    if wrong:
        return 1
    print(f"the texts check is right on all {len(CASES) + 5 + len(language_cases)} made-up trees")
    return 0


if __name__ == "__main__":
    sys.exit(main())
