#include "window/icone.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace velimo {

QIcon icone_velimo() {
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 128));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawPie(QRect(-12, -12, 24, 24), -90 * 16, 90 * 16);
    const QColor couleurs[] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 0),
                               QColor(0, 255, 0), QColor(255, 0, 255)};
    const QLine lignes[] = {QLine(2, 30, 30, 4), QLine(4, 8, 28, 28), QLine(16, 2, 16, 30),
                            QLine(2, 18, 30, 14), QLine(8, 30, 24, 2)};
    for (int i = 0; i < 5; ++i) {
        p.setPen(couleurs[i]);
        p.drawLine(lignes[i]);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRect(25, 25, 3, 3));
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

}  // namespace velimo
