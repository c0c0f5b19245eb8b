// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the installed icons from the program's own drawing: the scalable SVG and PNGs at
// 48, 128 and 256 pixels, in a hicolor theme tree under the directory given.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "window/icone.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: genere_icones DIRECTORY ICON-NAME\n");
        return 2;
    }
    const QString racine = QString::fromLocal8Bit(argv[1]) + "/hicolor";
    const QString nom = QString::fromLocal8Bit(argv[2]);
    const QString svg = racine + "/scalable/apps";
    QDir().mkpath(svg);
    QFile f(svg + "/" + nom + ".svg");
    if (!f.open(QIODevice::WriteOnly) || f.write(velimo::icone_svg().toUtf8()) < 0) return 1;
    f.close();
    for (int taille : {48, 128, 256}) {
        const QString rep = racine + QStringLiteral("/%1x%1/apps").arg(taille);
        QDir().mkpath(rep);
        if (!velimo::image_icone(taille).save(rep + "/" + nom + ".png", "PNG")) return 1;
    }
    return 0;
}
