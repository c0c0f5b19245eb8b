#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layers check itself, on made-up trees."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.py")


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def run(root):
    r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return r.returncode, r.stdout


class Layers(unittest.TestCase):
    def test_downward_and_sideways_includes_pass(self):
        code, out = run(tree({
            "src/pixels/picture.h": '#include "base/colour.h"\n#include <vector>\n',
            "src/colour/colours.h": '#include "panel/controls.h"\n#include "storage/x.h"\n',
            "src/storage/x.h": '#include "sound/y.h"\n',
            "src/app/main.cpp": '#include "window/main_window.h"\n#include "base/error.h"\n',
        }))
        self.assertEqual((code, out), (0, ""))

    def test_an_include_that_climbs_fails_and_names_its_line(self):
        code, out = run(tree({
            "src/symmetry/renderer.h": '// x\n#include "pixels/picture.h"\n'
                                       '#include "tools/stroke.h"\n',
            "src/pixels/picture.cpp": '  #  include "editor/editor.h"\n',
        }))
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "src/pixels/picture.cpp:1: pixels/ includes editor/editor.h, a layer above it",
            "src/symmetry/renderer.h:3: symmetry/ includes tools/stroke.h, a layer above it",
        ])

    def test_the_view_never_reaches_into_the_editors_parts(self):
        code, out = run(tree({
            "src/window/main_window.cpp": 'void f(Editor& e) {\n  e.controls().x;\n'
                                          '  e.parts().history.next();\n}\n',
            "src/editor/editor.h": 'Parts parts() { return {}; }\n',
        }))
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "src/window/main_window.cpp:3: window/ reaches into the editor's parts (parts())"])

    def test_a_folder_without_a_layer_fails(self):
        code, out = run(tree({"src/extras/thing.h": '#include "base/colour.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn("src/extras: a folder with no layer", out)

    def test_the_map_names_only_what_the_code_has(self):
        code, out = run(tree({
            "src/tools/stroke_end.h": "class StrokeEnd { void release(); };\n",
            "src/tools/stroke_end.cpp": "void StrokeEnd::release() {}\n",
            "docs/ARCHITECTURE.md": "# Map\n"
                                    "The end (`StrokeEnd::release`, `tools/stroke_end.*`,\n"
                                    "`stroke_end.cpp`) and `help_lines`, `Editor::end_stroke()`\n"
                                    "in `src/tools/gone.cpp`; `~/.local/state/velimo/` and\n"
                                    "`po/<language>.po` are not the code's.\n"
                                    "```\n`in_a_block`\n```\n",
        }))
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "docs/ARCHITECTURE.md:3: `help_lines`: help_lines is not in the code",
            "docs/ARCHITECTURE.md:3: `Editor::end_stroke()`: Editor is not in the code",
            "docs/ARCHITECTURE.md:3: `Editor::end_stroke()`: end_stroke is not in the code",
            "docs/ARCHITECTURE.md:4: `src/tools/gone.cpp` is not a file of the repository",
        ])

    def test_every_page_the_first_page_links_is_checked_and_a_missing_one_fails(self):
        code, out = run(tree({
            "src/tools/stroke_end.h": "class StrokeEnd { void release(); };\n",
            "docs/ARCHITECTURE.md": "# Map\nSee [the journal](journal.md#the-file) and\n"
                                    "[films](films.md), [the README](../README.md).\n",
            "docs/journal.md": "# Journal\n`StrokeEnd::release`, [back](ARCHITECTURE.md),\n"
                               "[replay](replay.md#on-the-screen-r), `Journal::add`\n"
                               "[gone](replay.md#the-film)\n## The file\n",
            "docs/replay.md": "# Replay\n`Replay::advance_to`\n## On the screen (R)\n",
            "docs/unlinked.md": "# Not linked: its names are not checked\n`NoSuchName`\n",
            "README.md": "# Velimo\n",
        }))
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "docs/ARCHITECTURE.md:3: links to docs/films.md, a page that does not exist",
            "docs/journal.md:4: links to docs/replay.md#the-film, a part docs/replay.md does "
            "not have",
            "docs/journal.md:3: `Journal::add`: Journal is not in the code",
            "docs/journal.md:3: `Journal::add`: add is not in the code",
            "docs/replay.md:2: `Replay::advance_to`: Replay is not in the code",
            "docs/replay.md:2: `Replay::advance_to`: advance_to is not in the code",
        ])

    def test_no_page_uses_a_retired_word_but_as_a_name_the_code_has(self):
        code, out = run(tree({
            "src/editor/editor.h": "struct Parts {}; Parts parts(); enum { told };\n",
            "docs/ARCHITECTURE.md": "# Map\nThe Floors, a door; Doorstep, untold, bedrooms.\n"
                                    "Tests use `parts()`, the `told` entry, `Parts`;\n"
                                    "not `the rooms`, `rooms()` nor `Editor::doors`.\n"
                                    "```\nthe view told the editor\n```\n",
            "docs/other.md": "# Other\nRoom to spare; `src/editor/editor.h`.\n",
        }))
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            "docs/ARCHITECTURE.md:4: `rooms()`: rooms is not in the code",
            "docs/ARCHITECTURE.md:4: `Editor::doors`: Editor is not in the code",
            "docs/ARCHITECTURE.md:4: `Editor::doors`: doors is not in the code",
            'docs/ARCHITECTURE.md:2: "Floors": a retired word, say layers',
            'docs/ARCHITECTURE.md:2: "door": a retired word, say entry point',
            'docs/ARCHITECTURE.md:4: "rooms" in `the rooms`: a retired word, say modules or parts',
            'docs/ARCHITECTURE.md:4: "rooms" in `rooms()`: a retired word, say modules or parts',
            'docs/ARCHITECTURE.md:4: "doors" in `Editor::doors`: a retired word, say entry points',
            'docs/ARCHITECTURE.md:6: "told": a retired word, say reported (to the user)',
            'docs/other.md:2: "Room": a retired word, say module or part',
        ])

    def test_no_comment_of_the_code_uses_a_retired_word_but_as_a_name_the_code_has(self):
        code, out = run(tree({
            "src/editor/editor.h": "struct Rooms {}; Rooms rooms(); enum { told };\n",
            "src/editor/editor.cpp": "// The editor's comments are read too: a room.\n",
            "src/pixels/picture.cpp": "#include <cmath>\n"
                                      "// floor(x / 2), std::floor, e.rooms().x, `told`, Rooms\n"
                                      'const char* s = "the rooms // a door";  // the Floors\n'
                                      "/* a failure told\n   once, Told */ int i = 1'000;\n"
                                      "int f() { return std::floor(1.5); }  // a Room, `the door`\n",
            "tests/x_test.cpp": "// Doors; a doorstep, untold, bedrooms.\n",
        }))
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            'src/editor/editor.cpp:1: "room" in a comment: a retired word, say module or part',
            'src/pixels/picture.cpp:3: "Floors" in a comment: a retired word, say layers',
            'src/pixels/picture.cpp:4: "told" in a comment: a retired word, say reported (to the '
            'user)',
            'src/pixels/picture.cpp:5: "Told" in a comment: a retired word, say reported (to the '
            'user)',
            'src/pixels/picture.cpp:6: "Room" in a comment: a retired word, say module or part',
            'src/pixels/picture.cpp:6: "door" in a comment: a retired word, say entry point',
            'tests/x_test.cpp:1: "Doors" in a comment: a retired word, say entry points',
        ])


if __name__ == "__main__":
    unittest.main()
