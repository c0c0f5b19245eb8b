#!/usr/bin/python3
"""Makes the reference decodes of PngSuite that the picture reader's test compares with.

The decoder is pypng (Debian's python3-png), a PNG decoder in pure Python that shares no code
with libpng, which the program reads PNG with. pypng gives the samples as stored (palette
indices, gray or RGB samples of 1 to 16 bits, alpha, the transparent colour); gamma, sBIT and
bKGD are not applied, as the program applies none of them. Each picture is then drawn over a
background with the program's documented rule (src/storage/decodage.h): a sample c of
coverage a, both of maximum m = 2^depth - 1, over the 8-bit background sample b gives
round((255*c*a + b*m*(m - a)) / m^2), in integers; an opaque sample is round(255*c/m).

Written beside this script, each a gzip of concatenated binary PPM pictures (P6, maxval 255),
one per valid file in name order, each preceded by a comment line "# <file name>":
  references-noir.ppm.gz   over black
  references-blanc.ppm.gz  over white
The gzip streams carry no time stamp, so running this again gives the same bytes.

Every file whose name starts with "x" must be refused by pypng too; the script stops
otherwise. Run it with: apt-get install python3-png; tests/data/pngsuite/references.py
"""
import gzip
import os
import sys

import png

ICI = os.path.dirname(os.path.abspath(__file__))


def sur_fond(c, a, b, m):
    n = 255 * c * a + b * m * (m - a)
    return (2 * n + m * m) // (2 * m * m)


def decode(chemin, fond):
    lecteur = png.Reader(filename=chemin)
    w, h, rangs, info = lecteur.read()
    rangs = [list(r) for r in rangs]
    m = (1 << info['bitdepth']) - 1
    pixels = bytearray()
    if lecteur.colormap:
        palette = info['palette']
        for r in rangs:
            for i in r:
                if i >= len(palette):
                    pixels += bytes(fond)
                    continue
                e = palette[i]
                a = e[3] if len(e) == 4 else 255
                pixels += bytes(sur_fond(e[k], a, fond[k], 255) for k in range(3))
        return w, h, pixels
    plans = info['planes']
    gris = info['greyscale']
    alpha = info['alpha']
    transparent = info.get('transparent')
    for r in rangs:
        for x in range(w):
            echantillons = tuple(r[x * plans:(x + 1) * plans])
            couleur = echantillons[:plans - 1] if alpha else echantillons
            if alpha:
                a = echantillons[-1]
            elif transparent is not None and tuple(couleur) == tuple(transparent):
                a = 0
            else:
                a = m
            rvb = couleur * 3 if gris else couleur
            pixels += bytes(sur_fond(rvb[k], a, fond[k], m) for k in range(3))
    return w, h, pixels


def main():
    dossier = os.path.join(ICI, 'png')
    noms = sorted(f for f in os.listdir(dossier) if f.endswith('.png'))
    sorties = {'noir': (0, 0, 0), 'blanc': (255, 255, 255)}
    flux = {n: bytearray() for n in sorties}
    for nom in noms:
        chemin = os.path.join(dossier, nom)
        if nom.startswith('x'):
            try:
                decode(chemin, (0, 0, 0))
            except Exception:
                continue
            sys.exit(f'{nom}: pypng reads a file that should be refused')
        for n, fond in sorties.items():
            w, h, pixels = decode(chemin, fond)
            flux[n] += f'P6\n# {nom}\n{w} {h}\n255\n'.encode() + pixels
    for n, donnees in flux.items():
        with open(os.path.join(ICI, f'references-{n}.ppm.gz'), 'wb') as f:
            with gzip.GzipFile(filename='', mode='wb', fileobj=f, mtime=0) as z:
                z.write(donnees)


if __name__ == '__main__':
    main()
