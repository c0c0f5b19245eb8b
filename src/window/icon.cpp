// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/icon.h"

#include <QPainter>
#include <QPixmap>

namespace velimo {

namespace {

// The drawing on its 32 × 32 grid.
const QColor kBackground(0, 0, 128);
const QColor kYellow(255, 255, 0);
struct Line {
    QColor colour;
    QLine line;
};
const Line kStrokes[] = {{QColor(255, 255, 0), QLine(2, 30, 30, 4)},
                         {QColor(0, 255, 255), QLine(4, 8, 28, 28)},
                         {QColor(255, 0, 0), QLine(16, 2, 16, 30)},
                         {QColor(0, 255, 0), QLine(2, 18, 30, 14)},
                         {QColor(255, 0, 255), QLine(8, 30, 24, 2)}};
const QRect kQuarterDisc(-12, -12, 24, 24);  // the quarter inside the icon
const QRect kPoint(25, 25, 3, 3);

}  // namespace

QImage icon_image(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(kBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, size > 32);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPie(kQuarterDisc, -90 * 16, 90 * 16);
    // The lines go through the pixels' centres, as the 32-pixel drawing lights them.
    if (size > 32) p.translate(0.5, 0.5);
    for (const Line& t : kStrokes) {
        p.setPen(QPen(t.colour, 1, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(t.line);
    }
    if (size > 32) p.translate(-0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(kPoint);
    p.end();
    return img;
}

QIcon velimo_icon() {
    return QIcon(QPixmap::fromImage(icon_image(32)));
}

QString icon_svg() {
    QString s = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
        "viewBox=\"0 0 32 32\">\n");
    s += QStringLiteral("  <rect width=\"32\" height=\"32\" fill=\"%1\"/>\n")
             .arg(kBackground.name());
    s += QStringLiteral("  <path d=\"M0,0 H12 A12,12 0 0 1 0,12 Z\" fill=\"%1\"/>\n")
             .arg(kYellow.name());
    // Pixel-wide lines through the pixels' centres, as the raster icon draws them.
    for (const Line& t : kStrokes)
        s += QStringLiteral(
                 "  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                 "stroke-width=\"1\" stroke-linecap=\"square\"/>\n")
                 .arg(t.line.x1() + 0.5)
                 .arg(t.line.y1() + 0.5)
                 .arg(t.line.x2() + 0.5)
                 .arg(t.line.y2() + 0.5)
                 .arg(t.colour.name());
    s += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
             .arg(kPoint.x() + kPoint.width() / 2.0)
             .arg(kPoint.y() + kPoint.height() / 2.0)
             .arg(kPoint.width() / 2.0)
             .arg(kYellow.name());
    s += QStringLiteral("</svg>\n");
    return s;
}

}  // namespace velimo
