// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the installed icons from the program's own drawing: the scalable SVG and PNGs at
// 48, 128 and 256 pixels, in a hicolor theme tree under the directory given.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "window/icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons DIRECTORY ICON-NAME\n");
        return 2;
    }
    const QString root_window = QString::fromLocal8Bit(argv[1]) + "/hicolor";
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString svg = root_window + "/scalable/apps";
    QDir().mkpath(svg);
    QFile f(svg + "/" + name + ".svg");
    if (!f.open(QIODevice::WriteOnly) || f.write(velimo::icon_svg().toUtf8()) < 0) return 1;
    f.close();
    for (int size : {48, 128, 256}) {
        const QString dir_text = root_window + QStringLiteral("/%1x%1/apps").arg(size);
        QDir().mkpath(dir_text);
        if (!velimo::icon_image(size).save(dir_text + "/" + name + ".png", "PNG")) return 1;
    }
    return 0;
}
