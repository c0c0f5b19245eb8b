#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cmake/news.py: NEWS made into the Debian changelog and the AppStream releases, and every
malformed NEWS refused with the line at fault."""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

NEWS_PY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "news.py")

TWO_VERSIONS = """Velimo 2.1 (2027-03-01)

  * Fills <faster> & rounder,
    on two lines.

Velimo 2.0 (2026-12-16)

  * The first one.
  * Another one.
"""

TEMPLATE = """<component>
  <id>x</id>
    @RELEASES@
</component>
"""


class News(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_news(self, text, *arguments):
        with open(self.path("NEWS"), "w", encoding="utf-8") as f:
            f.write(text)
        return subprocess.run([sys.executable, NEWS_PY, self.path("NEWS"), *arguments],
                              capture_output=True, text=True)

    def test_latest(self):
        r = self.run_news(TWO_VERSIONS, "latest")
        self.assertEqual((r.returncode, r.stdout), (0, "2.1;2027-03-01\n"))

    def test_debian_changelog(self):
        r = self.run_news(TWO_VERSIONS, "debian-changelog", self.path("changelog"),
                          "A B <a@b.org>")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(self.path("changelog"), encoding="utf-8") as f:
            self.assertEqual(f.read(), """velimo (2.1) unstable; urgency=medium

  * Fills <faster> & rounder,
    on two lines.

 -- A B <a@b.org>  Mon, 01 Mar 2027 00:00:00 +0000

velimo (2.0) unstable; urgency=medium

  * The first one.
  * Another one.

 -- A B <a@b.org>  Wed, 16 Dec 2026 00:00:00 +0000
""")
        if shutil.which("dpkg-parsechangelog"):
            entries = subprocess.run(
                ["dpkg-parsechangelog", "-l", self.path("changelog"), "--all",
                 "--format", "rfc822"], capture_output=True, text=True, check=True).stdout
            self.assertEqual([line for line in entries.split("\n") if line.startswith("Version:")],
                             ["Version: 2.1", "Version: 2.0"])

    def test_metainfo(self):
        with open(self.path("template"), "w", encoding="utf-8") as f:
            f.write(TEMPLATE)
        r = self.run_news(TWO_VERSIONS, "metainfo", self.path("template"), self.path("out.xml"))
        self.assertEqual(r.returncode, 0, r.stderr)
        releases = ET.parse(self.path("out.xml")).getroot().find("releases")
        self.assertEqual([(e.get("version"), e.get("date")) for e in releases],
                         [("2.1", "2027-03-01"), ("2.0", "2026-12-16")])
        self.assertEqual([li.text for li in releases[0].iter("li")],
                         ["Fills <faster> & rounder, on two lines."])
        self.assertEqual(len(list(releases[1].iter("li"))), 2)

    def test_template_needs_one_place(self):
        with open(self.path("template"), "w", encoding="utf-8") as f:
            f.write("<component/>\n")
        r = self.run_news(TWO_VERSIONS, "metainfo", self.path("template"), self.path("out.xml"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("@RELEASES@", r.stderr)

    def test_malformed_news_refused(self):
        cases = [
            ("", "no entry"),
            ("  * An item before any version.\n", ":1: expected 'Velimo VERSION"),
            ("Velimo 2.0 (2026-12-16)\n\n  * " + "x" * 77 + "\n", ":3: longer than 80"),
            ("Velimo 2.0 (2026-12-16)\n\n  * Trailing space \n", ":3: spaces at the end"),
            ("Velimo 2.0 (2026-02-30)\n\n  * A day that is not.\n", ":1: no such date"),
            ("Velimo 2.0 (2026-12-16)\n\n", "has no item"),
            ("Velimo 2.1 (2027-01-01)\n\nVelimo 2.0 (2026-12-16)\n\n  * x\n", ":3: the entry"),
            ("Velimo 2.0 (2026-12-16)\n\n  * x\n  y\n", ":4: expected an item"),
            ("Velimo 2.0 (2026-12-16)\n\n    Continuing nothing.\n", ":3: expected an item"),
            ("Velimo 2.0 (2026-12-16)\n\n  * x\n\nVelimo 2.0 (2026-12-01)\n\n  * y\n",
             "two entries"),
            ("Velimo 2.0 (2026-12-16)\n\n  * x\n\nVelimo 1.9 (2027-01-01)\n\n  * y\n",
             "dated before"),
            ("Velimo two (2026-12-16)\n\n  * x\n", ":1: expected 'Velimo VERSION"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                r = self.run_news(text, "latest")
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr)
                self.assertEqual(r.stdout, "")

    def test_repository_news_is_well_formed(self):
        news = os.path.join(os.path.dirname(NEWS_PY), "..", "NEWS")
        r = subprocess.run([sys.executable, NEWS_PY, news, "latest"], capture_output=True,
                           text=True)
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    unittest.main()
