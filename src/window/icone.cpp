// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/icone.h"

#include <QPainter>
#include <QPixmap>

namespace velimo {

namespace {

// The drawing on its 32 × 32 grid.
const QColor kFond(0, 0, 128);
const QColor kJaune(255, 255, 0);
struct Trait {
    QColor couleur;
    QLine ligne;
};
const Trait kTraits[] = {{QColor(255, 255, 0), QLine(2, 30, 30, 4)},
                         {QColor(0, 255, 255), QLine(4, 8, 28, 28)},
                         {QColor(255, 0, 0), QLine(16, 2, 16, 30)},
                         {QColor(0, 255, 0), QLine(2, 18, 30, 14)},
                         {QColor(255, 0, 255), QLine(8, 30, 24, 2)}};
const QRect kQuartDeDisque(-12, -12, 24, 24);  // the quarter inside the icon
const QRect kPoint(25, 25, 3, 3);

}  // namespace

QImage image_icone(int taille) {
    QImage img(taille, taille, QImage::Format_ARGB32);
    img.fill(kFond);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, taille > 32);
    p.scale(taille / 32.0, taille / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kJaune);
    p.drawPie(kQuartDeDisque, -90 * 16, 90 * 16);
    // The lines go through the pixels' centres, as the 32-pixel drawing lights them.
    if (taille > 32) p.translate(0.5, 0.5);
    for (const Trait& t : kTraits) {
        p.setPen(QPen(t.couleur, 1, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(t.ligne);
    }
    if (taille > 32) p.translate(-0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kJaune);
    p.drawEllipse(kPoint);
    p.end();
    return img;
}

QIcon icone_velimo() {
    return QIcon(QPixmap::fromImage(image_icone(32)));
}

QString icone_svg() {
    QString s = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
        "viewBox=\"0 0 32 32\">\n");
    s += QStringLiteral("  <rect width=\"32\" height=\"32\" fill=\"%1\"/>\n").arg(kFond.name());
    s += QStringLiteral("  <path d=\"M0,0 H12 A12,12 0 0 1 0,12 Z\" fill=\"%1\"/>\n")
             .arg(kJaune.name());
    // Pixel-wide lines through the pixels' centres, as the raster icon draws them.
    for (const Trait& t : kTraits)
        s += QStringLiteral(
                 "  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                 "stroke-width=\"1\" stroke-linecap=\"square\"/>\n")
                 .arg(t.ligne.x1() + 0.5)
                 .arg(t.ligne.y1() + 0.5)
                 .arg(t.ligne.x2() + 0.5)
                 .arg(t.ligne.y2() + 0.5)
                 .arg(t.couleur.name());
    s += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
             .arg(kPoint.x() + kPoint.width() / 2.0)
             .arg(kPoint.y() + kPoint.height() / 2.0)
             .arg(kPoint.width() / 2.0)
             .arg(kJaune.name());
    s += QStringLiteral("</svg>\n");
    return s;
}

}  // namespace velimo
