// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/historique.h"

#include <algorithm>

#include "engine/nombres.h"
#include "storage/bmp.h"
#include "storage/emplacements.h"

namespace velimo {

Historique::Historique(Picture& image, const Couleur& fond, Etiquette& trace_avant,
                       Etiquette& trace_apres, Etiquette& trace_fichier, Platform& plateforme)
    : image_(image),
      fond_(fond),
      avant_(trace_avant),
      apres_(trace_apres),
      fichier_(trace_fichier),
      plateforme_(plateforme) {}

std::string Historique::compteurs() const {
    return en_texte(courant) + "/" + en_texte(dernier);
}

std::string Historique::fichier(int index) const {
    return repertoire + "~" + en_texte(100 + index) + ".bmp";
}

void Historique::remet_a_zero() {
    courant = -1;
    dernier = -1;
    avant_.set_libelle(compteurs());
    apres_.set_libelle(" -> " + compteurs());
    fichier_courant.clear();
}

void Historique::prepare() {
    sans_repertoire_ = !cree_repertoire(repertoire, 0700);
}

void Historique::instantane() {
    avant_.set_libelle(compteurs());
    const int suivant = (courant + 1) % 10;
    fichier_courant = fichier(suivant);
    fichier_.set_libelle("save " + fichier_courant);
    if (sans_repertoire_) {
        if (!dit_)
            plateforme_.message("Impossible de créer le répertoire " + repertoire +
                                " : le dessin continue sans historique.");
        dit_ = true;
        return;
    }
    // A picture that could not be written leaves the ring as it was.
    ecrit_bmp(image_, fichier_courant);
    courant = suivant;
    dernier = std::min(dernier + 1, 9);
    apres_.set_libelle(" -> " + compteurs());
}

void Historique::precedente() {
    avant_.set_libelle(compteurs());
    --courant;
    if (courant < 0) courant = dernier;
    fichier_courant = fichier(courant);
    dessine_fichier(fichier_courant);
    apres_.set_libelle("!! -> " + compteurs());
}

void Historique::suivante() {
    avant_.set_libelle(compteurs());
    ++courant;
    if (courant > dernier) courant = 0;
    fichier_courant = fichier(courant);
    dessine_fichier(fichier_courant);
    apres_.set_libelle(" -> " + compteurs());
}

void Historique::dessine_fichier(const std::string& chemin) {
    if (const auto bitmap = lit_bmp_si_present(chemin, fond_, {image_.width(), image_.height()}))
        image_.draw(0, 0, *bitmap);
}

}  // namespace velimo
