// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/images.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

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

Picture lit_image(const std::string& chemin, Couleur fond, Cadre cadre) {
    if (!nom_png(chemin)) return lit_bmp(chemin, fond, cadre);
    const OctetsImage octets(chemin);
    if (octets.etat() == Lecture::non_ordinaire) throw erreur_non_ordinaire(chemin);
    return decode_png(octets, fond, cadre);
}

}  // namespace velimo
