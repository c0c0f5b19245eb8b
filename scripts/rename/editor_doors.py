#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The editor's rooms became private: code written before reached them as members
(`e.controls.x`, `e.history.next()`); now the control models are `controls()` and the other
rooms are reached through `rooms()`. Rewrites the files given (tests, benchmarks, the view
after a merge):

    python3 scripts/rename/editor_doors.py tests/window/window_test.cpp ...

An editor is recognised by its usual names (e, e2, ed, alone, fresh, plan, editor, editor(),
editor_): a variable of another type with one of these names (a `Locations e`) is rewritten
too, and the compiler says so. The view must then use `picture()` rather than
`rooms().image`.
"""
import re, sys, subprocess
ROOMS = ['platform','colour_dialog','sheet','image','renderer','colours','gestures','history','curve',
         'freehand_tool','lines_tool','fan_tool','dots_tool','lozenges_tool','no_tool',
         'saved_pictures','settings','sweep','auto_hide','music','keyboard','program_directory','locations']
RECV = r'(?:\b(?:e|e2|ed|alone|fresh|plan|editor)|editor\(\)|editor_)'
files = sys.argv[1:]
for p in files:
    s = open(p).read(); o = s
    s = re.sub(r'(%s)(\.|->)controls\b(?!\()' % RECV, r'\1\2controls()', s)
    s = re.sub(r'(%s)(\.|->)(%s)\b(?!\()' % (RECV, '|'.join(ROOMS)), r'\1\2rooms().\3', s)
    if s != o:
        open(p, 'w').write(s); print('rewrote', p)
