// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/images.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "storage/fichier_atomique.h"
#include "storage/image_qt.h"

namespace velimo {

bool nom_png(const std::string& chemin) {
    if (chemin.size() < 4) return false;
    std::string fin = chemin.substr(chemin.size() - 4);
    for (char& c : fin) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return fin == ".png";
}

std::vector<char> encode_png(const Picture& image) {
    // Opaque: the fourth byte of our pixels is no alpha.
    const QImage rgb = vue_qt(image).convertToFormat(QImage::Format_RGB888);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "png");
    if (!ecrivain.write(rgb)) return {};
    return std::vector<char>(octets.begin(), octets.end());
}

Picture decode_png(const std::vector<char>& octets, Couleur fond) {
    const QImage img = decode_qt(octets, "png");
    if (img.isNull()) throw erreur_png();
    if (!img.hasAlphaChannel()) return picture_de(img.convertToFormat(QImage::Format_RGB32));
    // Drawn on the background, as a picture with holes would be.
    QImage opaque(img.size(), QImage::Format_RGB32);
    opaque.fill(QColor(rouge_de(fond), vert_de(fond), bleu_de(fond)));
    QPainter(&opaque).drawImage(0, 0, img);
    return picture_de(opaque);
}

void ecrit_image(const Picture& image, const std::string& chemin, bool synchronise) {
    if (!nom_png(chemin)) {
        ecrit_bmp(image, chemin, synchronise);
        return;
    }
    const std::vector<char> octets = encode_png(image);
    if (octets.empty() ||
        !ecrit_fichier_atomique(chemin, octets.data(), octets.size(), synchronise))
        throw erreur_creation(chemin);
}

Picture lit_image(const std::string& chemin, Couleur fond) {
    if (!nom_png(chemin)) return lit_bmp(chemin);
    std::vector<char> octets;
    switch (lit_fichier(chemin, octets, kTailleImageMaximale + 1)) {
        case Lecture::non_ordinaire:
            throw erreur_non_ordinaire(chemin);
        case Lecture::lu:
            if (octets.size() <= kTailleImageMaximale) break;
            [[fallthrough]];
        default:
            throw erreur_png();
    }
    return decode_png(octets, fond);
}

}  // namespace velimo
