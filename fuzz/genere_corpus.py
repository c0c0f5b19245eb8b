#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets: small BMPs of every depth and compression
the reader accepts and PNGs of every colour type, parameter files of the documented cases,
number field texts."""
import os
import struct
import zlib

ICI = os.path.dirname(os.path.abspath(__file__))


def bmp(nom, largeur, hauteur, bits, lignes, palette=b"", compression=0, masques=b"",
        entete=40, donnees=None):
    if donnees is None:
        donnees = b"".join(lignes)
    decalage = 14 + entete + len(masques) + len(palette)
    if entete == 12:
        info = struct.pack("<IHHHH", 12, largeur, hauteur, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, largeur, hauteur, 1, bits, compression,
                           len(donnees), 3780, 3780, len(palette) // 4, 0)
    fichier = struct.pack("<2sIHHI", b"BM", decalage + len(donnees), 0, 0, decalage)
    with open(os.path.join(ICI, "corpus", "image", nom), "wb") as f:
        f.write(fichier + info + masques + palette + donnees)


def ligne(octets):
    return octets + b"\0" * (-len(octets) % 4)


W, H = 5, 3
bmp("1bit.bmp", W, H, 1, [ligne(bytes([0b10101000])) for _ in range(H)],
    palette=b"\0\0\0\0\xff\xff\xff\0")
bmp("4bit.bmp", W, H, 4, [ligne(bytes([0x01, 0x23, 0x40])) for _ in range(H)],
    palette=b"".join(bytes([i * 16, 255 - i * 16, i, 0]) for i in range(16)))
bmp("8bit.bmp", W, H, 8, [ligne(bytes(range(y, y + W))) for y in range(H)],
    palette=b"".join(bytes([i, i, 255 - i, 0]) for i in range(256)))
bmp("16bit.bmp", W, H, 16, [ligne(b"".join(struct.pack("<H", (x << 10) | (y << 5) | 31)
                                            for x in range(W))) for y in range(H)])
bmp("16bit565.bmp", W, H, 16, [ligne(struct.pack("<H", 0xF81F) * W) for _ in range(H)],
    compression=3, masques=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
bmp("24bit.bmp", W, H, 24, [ligne(bytes([10 * x, 20 * y, 200]) * 1 + bytes([1, 2, 3]) * (W - 1))
                             for x, y in zip(range(H), range(H))])
bmp("24bit_haut_en_bas.bmp", W, -H, 24, [ligne(bytes([0, 255, 0]) * W) for _ in range(H)])
bmp("32bit.bmp", W, H, 32, [bytes([255, 0, 0, 0]) * W for _ in range(H)])
bmp("32bit_champs.bmp", W, H, 32, [bytes([0, 0, 255, 0]) * W for _ in range(H)],
    compression=3, masques=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))
bmp("rle8.bmp", W, H, 8, [], palette=b"".join(bytes([i, 0, 0, 0]) for i in range(256)),
    compression=1, donnees=bytes([5, 7, 0, 0, 5, 9, 0, 0, 2, 3, 0, 3, 1, 2, 3, 0, 0, 1]))
bmp("rle4.bmp", W, H, 4, [], palette=b"".join(bytes([i * 16, 0, 0, 0]) for i in range(16)),
    compression=2, donnees=bytes([5, 0x12, 0, 0, 5, 0x34, 0, 0, 5, 0x56, 0, 1]))
bmp("os2.bmp", W, H, 24, [ligne(bytes([9, 8, 7]) * W) for _ in range(H)], entete=12)


def png(nom, largeur, hauteur, profondeur, type_couleur, lignes, plte=b"", trns=None,
        entrelace=0):
    def morceau(genre, donnees):
        return (struct.pack(">I", len(donnees)) + genre + donnees
                + struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))
    ihdr = struct.pack(">IIBBBBB", largeur, hauteur, profondeur, type_couleur, 0, 0, entrelace)
    corps = morceau(b"IHDR", ihdr)
    if plte:
        corps += morceau(b"PLTE", plte)
    if trns is not None:
        corps += morceau(b"tRNS", trns)
    corps += morceau(b"IDAT", zlib.compress(b"".join(b"\0" + l for l in lignes)))
    corps += morceau(b"IEND", b"")
    with open(os.path.join(ICI, "corpus", "image", nom), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + corps)


png("rvb8.png", W, H, 8, 2, [bytes([10 * x, 20 * y, 200][i % 3] for x in range(W)
                                     for i in range(3)) for y in range(H)])
png("rvba8.png", W, H, 8, 6, [bytes([255, 0, 0, 64 * x]) * 1 + bytes([0, 255, 0, 255]) * (W - 1)
                              for x in range(H)])
png("palette.png", W, H, 8, 3, [bytes(range(W)) for _ in range(H)],
    plte=b"".join(bytes([i * 40, 255 - i * 40, i]) for i in range(W)), trns=bytes([0, 128]))
png("gris8.png", W, H, 8, 0, [bytes([x * 50 for x in range(W)]) for _ in range(H)])
png("gris_alpha.png", W, H, 8, 4, [bytes([100, 200]) * W for _ in range(H)])
png("rvb16.png", W, H, 16, 2, [struct.pack(">HHH", 65535, 1000 * y, 0) * W for y in range(H)])


def prm(nom, lignes):
    with open(os.path.join(ICI, "corpus", "parametres", nom), "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in lignes))


prm("exemple.prm", [b"3", b"1", b"3", b"true", b"4227327", b"/home/moi/dessins/", b"image.bmp"]
    + [b""] * 13)
prm("trois_lignes.prm", [b"7", b"2", b"1"])
prm("ligne6_vide.prm", [b"3", b"1", b"3", b"true", b"4227327", b"", b"a.bmp"])
prm("True.prm", [b"5", b"0", b"0", b"True"])
prm("type9.prm", [b"5", b"9", b"-7"])
prm("couleur_abc.prm", [b"4", b"2", b"1", b"true", b"abc", b"/ailleurs/", b"autre.bmp"])
prm("windows1252.prm", [b"10", b"0", b"0", b"false", b"255", b"C:\\Dessins\xe9", b"\xe9t\xe9.bmp"])
prm("hors_bornes.prm", [b"10", b"99999999999", b"-2147483649", b"false", b"4294967296"])

for i, texte in enumerate([b".24", b",2.5", b". 1 2 ", b".1e3", b".1E3", b",1.2.3", b".abc",
                           b".-2147483648", b".2147483648", b". ", b".*+/"]):
    with open(os.path.join(ICI, "corpus", "nombre", "n%02d.txt" % i), "wb") as f:
        f.write(texte)
