// SPDX-License-Identifier: GPL-3.0-or-later
#include "references.h"

#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <climits>

#ifdef VELIMO_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace velimo::bench {

void lignes_qpainter(QImage& image, const std::vector<Journal::Trait>& traits) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    Couleur couleur = ~0u;
    int largeur = -1;
    PenMode mode = PenMode::nop;
    for (const auto& t : traits) {
        if (t.couleur != couleur || t.largeur != largeur) {
            couleur = t.couleur;
            largeur = t.largeur;
            p.setPen(QPen(QColor(rouge_de(couleur), vert_de(couleur), bleu_de(couleur)),
                          std::max(largeur, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        if (t.mode != mode) {
            mode = t.mode;
            p.setCompositionMode(mode == PenMode::xor_pen ? QPainter::RasterOp_SourceXorDestination
                                                          : QPainter::CompositionMode_Source);
        }
        p.drawLine(t.x0, t.y0, t.x1, t.y1);
    }
}

#ifdef VELIMO_OPENCV
bool opencv_present() {
    return true;
}

void remplissages_opencv(std::vector<std::int32_t>& pixels, int largeur, int hauteur,
                         const std::vector<Journal::Remplissage>& remplissages) {
    cv::Mat image(hauteur, largeur, CV_32SC1, pixels.data());
    cv::Mat masque(hauteur + 2, largeur + 2, CV_8UC1);
    cv::Mat interieur = masque(cv::Rect(1, 1, largeur, hauteur));
    for (const auto& r : remplissages) {
        if (r.x < 0 || r.y < 0 || r.x >= largeur || r.y >= hauteur) continue;
        const int brosse = static_cast<int>(r.brosse);
        if (r.style == FillStyle::surface) {
            if (image.at<std::int32_t>(r.y, r.x) != static_cast<std::int32_t>(r.couleur) ||
                r.couleur == r.brosse)
                continue;
            cv::floodFill(image, cv::Point(r.x, r.y), cv::Scalar(brosse), nullptr, cv::Scalar(0),
                          cv::Scalar(0), 4 | cv::FLOODFILL_FIXED_RANGE);
        } else {
            // Up to the border colour: the border's pixels are the mask's barrier.
            if (image.at<std::int32_t>(r.y, r.x) == static_cast<std::int32_t>(r.couleur)) continue;
            masque.setTo(0);
            cv::compare(image, cv::Scalar(static_cast<int>(r.couleur)), interieur, cv::CMP_EQ);
            cv::floodFill(image, masque, cv::Point(r.x, r.y), cv::Scalar(brosse), nullptr,
                          cv::Scalar(double(INT_MAX)), cv::Scalar(double(INT_MAX)),
                          4 | cv::FLOODFILL_FIXED_RANGE);
        }
    }
}
#else
bool opencv_present() {
    return false;
}
void remplissages_opencv(std::vector<std::int32_t>&, int, int,
                         const std::vector<Journal::Remplissage>&) {}
#endif

void ecrit_brut(const std::string& chemin, const std::vector<char>& octets) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, octets.data(), octets.size()) < 0) {
    }
    ::close(fd);
}

}  // namespace velimo::bench
