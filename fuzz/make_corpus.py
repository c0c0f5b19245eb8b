#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets: small BMPs of every depth and compression
the reader accepts, PNGs of every colour type and baseline JPEGs in grey and in colour,
parameter files of the documented cases, number field texts."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(name, width, height, bits, rows, palette=b"", compression=0, masks=b"",
        header=40, data=None):
    if data is None:
        data = b"".join(rows)
    offset = 14 + header + len(masks) + len(palette)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                           len(data), 3780, 3780, len(palette) // 4, 0)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(os.path.join(HERE, "corpus", "picture", name), "wb") as f:
        f.write(file_header + info + masks + palette + data)


def line(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


W, H = 5, 3
bmp("1bit.bmp", W, H, 1, [line(bytes([0b10101000])) for _ in range(H)],
    palette=b"\0\0\0\0\xff\xff\xff\0")
bmp("4bit.bmp", W, H, 4, [line(bytes([0x01, 0x23, 0x40])) for _ in range(H)],
    palette=b"".join(bytes([i * 16, 255 - i * 16, i, 0]) for i in range(16)))
bmp("8bit.bmp", W, H, 8, [line(bytes(range(y, y + W))) for y in range(H)],
    palette=b"".join(bytes([i, i, 255 - i, 0]) for i in range(256)))
bmp("16bit.bmp", W, H, 16, [line(b"".join(struct.pack("<H", (x << 10) | (y << 5) | 31)
                                            for x in range(W))) for y in range(H)])
bmp("16bit565.bmp", W, H, 16, [line(struct.pack("<H", 0xF81F) * W) for _ in range(H)],
    compression=3, masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
bmp("24bit.bmp", W, H, 24, [line(bytes([10 * x, 20 * y, 200]) * 1 + bytes([1, 2, 3]) * (W - 1))
                             for x, y in zip(range(H), range(H))])
bmp("24bit_top_down.bmp", W, -H, 24, [line(bytes([0, 255, 0]) * W) for _ in range(H)])
bmp("32bit.bmp", W, H, 32, [bytes([255, 0, 0, 0]) * W for _ in range(H)])
bmp("32bit_fields.bmp", W, H, 32, [bytes([0, 0, 255, 0]) * W for _ in range(H)],
    compression=3, masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))
bmp("rle8.bmp", W, H, 8, [], palette=b"".join(bytes([i, 0, 0, 0]) for i in range(256)),
    compression=1, data=bytes([5, 7, 0, 0, 5, 9, 0, 0, 2, 3, 0, 3, 1, 2, 3, 0, 0, 1]))
bmp("rle4.bmp", W, H, 4, [], palette=b"".join(bytes([i * 16, 0, 0, 0]) for i in range(16)),
    compression=2, data=bytes([5, 0x12, 0, 0, 5, 0x34, 0, 0, 5, 0x56, 0, 1]))
bmp("os2.bmp", W, H, 24, [line(bytes([9, 8, 7]) * W) for _ in range(H)], header=12)


def png(name, width, height, depth, colour_type, rows, plte=b"", trns=None,
        interlaced=0):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlaced)
    body = chunk(b"IHDR", ihdr)
    if plte:
        body += chunk(b"PLTE", plte)
    if trns is not None:
        body += chunk(b"tRNS", trns)
    body += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + l for l in rows)))
    body += chunk(b"IEND", b"")
    with open(os.path.join(HERE, "corpus", "picture", name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + body)


png("rgb8.png", W, H, 8, 2, [bytes([10 * x, 20 * y, 200][i % 3] for x in range(W)
                                     for i in range(3)) for y in range(H)])
png("rgba8.png", W, H, 8, 6, [bytes([255, 0, 0, 64 * x]) * 1 + bytes([0, 255, 0, 255]) * (W - 1)
                              for x in range(H)])
png("palette.png", W, H, 8, 3, [bytes(range(W)) for _ in range(H)],
    plte=b"".join(bytes([i * 40, 255 - i * 40, i]) for i in range(W)), trns=bytes([0, 128]))
png("grey8.png", W, H, 8, 0, [bytes([x * 50 for x in range(W)]) for _ in range(H)])
png("grey_alpha.png", W, H, 8, 4, [bytes([100, 200]) * W for _ in range(H)])
png("rgb16.png", W, H, 16, 2, [struct.pack(">HHH", 65535, 1000 * y, 0) * W for y in range(H)])


def jpeg(name, width, height, sampling):
    """A baseline JPEG of flat grey: every block's DC difference and AC codes the one-bit code
    0 of a one-symbol table (category 0, end of block). `sampling` gives each channel's
    (horizontal, vertical) factors."""
    def segment(marker, data):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data
    channels = len(sampling)
    body = segment(0xDB, b"\0" + bytes([1] * 64))
    sof = struct.pack(">BHHB", 8, height, width, channels)
    for k, (h, v) in enumerate(sampling):
        sof += bytes([k + 1, (h << 4) | v, 0])
    body += segment(0xC0, sof)
    one_code = bytes([1] + [0] * 15) + b"\0"  # one code of length 1, for the symbol 0
    body += segment(0xC4, b"\x00" + one_code) + segment(0xC4, b"\x10" + one_code)
    body += segment(0xDA, bytes([channels]) + b"".join(bytes([k + 1, 0]) for k in
                                                         range(channels)) + b"\x00\x3f\x00")
    max_h = max(h for h, _ in sampling)
    max_v = max(v for _, v in sampling)
    mcus = -(-width // (8 * max_h)) * -(-height // (8 * max_v))
    bits = "00" * mcus * sum(h * v for h, v in sampling)
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    with open(os.path.join(HERE, "corpus", "picture", name), "wb") as f:
        f.write(b"\xff\xd8" + body + data + b"\xff\xd9")


jpeg("grey.jpg", W, H, [(1, 1)])
jpeg("ycc420.jpg", W, H, [(2, 2), (1, 1), (1, 1)])

def settings_file(name, rows):
    with open(os.path.join(HERE, "corpus", "settings", name), "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in rows))


settings_file("example.prm", [b"3", b"1", b"3", b"true", b"4227327", b"/home/moi/dessins/", b"image.bmp"]
    + [b""] * 13)
settings_file("three_lines.prm", [b"7", b"2", b"1"])
settings_file("line6_empty.prm", [b"3", b"1", b"3", b"true", b"4227327", b"", b"a.bmp"])
settings_file("True.prm", [b"5", b"0", b"0", b"True"])
settings_file("type9.prm", [b"5", b"9", b"-7"])
settings_file("colour_abc.prm", [b"4", b"2", b"1", b"true", b"abc", b"/ailleurs/", b"autre.bmp"])
settings_file("windows1252.prm", [b"10", b"0", b"0", b"false", b"255", b"C:\\Dessins\xe9", b"\xe9t\xe9.bmp"])
settings_file("out_of_range.prm", [b"10", b"99999999999", b"-2147483649", b"false", b"4294967296"])

for i, text in enumerate([b".24", b",2.5", b". 1 2 ", b".1e3", b".1E3", b",1.2.3", b".abc",
                           b".-2147483648", b".2147483648", b". ", b".*+/"]):
    with open(os.path.join(HERE, "corpus", "number", "n%02d.txt" % i), "wb") as f:
        f.write(text)
