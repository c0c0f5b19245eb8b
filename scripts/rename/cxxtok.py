# SPDX-License-Identifier: GPL-3.0-or-later
"""A small C++ lexer: splits a source text into segments of kind code / comment / string / char,
so that renaming can treat each kind on its own."""
import re

def segments(text):
    """Yields (kind, text) pieces that concatenate back to `text`."""
    i, n = 0, len(text)
    start = 0
    out = []
    def flush(j):
        nonlocal start
        if j > start:
            out.append(("code", text[start:j]))
        start = j
    while i < n:
        c = text[i]
        if c == '/' and i + 1 < n and text[i+1] == '/':
            flush(i)
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(("comment", text[i:j])); i = j; start = i; continue
        if c == '/' and i + 1 < n and text[i+1] == '*':
            flush(i)
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(("comment", text[i:j])); i = j; start = i; continue
        if c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i-1].isalnum() or text[i-1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                flush(i)
                delim = ')' + m.group(1) + '"'
                j = text.find(delim, i + m.end())
                j = n if j < 0 else j + len(delim)
                out.append(("string", text[i:j])); i = j; start = i; continue
        if c == '"':
            flush(i)
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == '\\': j += 1
                j += 1
            j = min(n, j + 1)
            out.append(("string", text[i:j])); i = j; start = i; continue
        if c == "'":
            # a digit separator (1'000) is no character literal
            if i > 0 and text[i-1].isalnum() and not re.match(r"[uUL8]", text[i-1]) :
                if text[i-1].isdigit() or re.match(r'[0-9a-fA-F]', text[i-1]) and re.search(r'0x[0-9a-fA-F\']*$', text[max(0,i-20):i]):
                    i += 1; continue
            flush(i)
            j = i + 1
            while j < n and text[j] != "'":
                if text[j] == '\\': j += 1
                j += 1
            j = min(n, j + 1)
            out.append(("char", text[i:j])); i = j; start = i; continue
        i += 1
    flush(n)
    return out

IDENT = re.compile(r'\b[A-Za-z_][A-Za-z0-9_]*\b')
