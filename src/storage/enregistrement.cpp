// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/enregistrement.h"

#include <unistd.h>

#include "storage/images.h"

namespace velimo {

namespace {
bool existe(const std::string& chemin) {
    return ::access(chemin.c_str(), F_OK) == 0;
}
}  // namespace

Enregistrement::Enregistrement(Picture& image, const Couleur& fond, Etiquette& repertoire,
                               const Champ& nom_generique, Platform& plateforme)
    : image_(image),
      fond_(fond),
      repertoire_(repertoire),
      nom_generique_(nom_generique),
      plateforme_(plateforme) {}

std::string Enregistrement::chemin_dans_repertoire(const std::string& nom) const {
    const std::string& rep = repertoire_.libelle();
    return !rep.empty() && rep.back() == '/' ? rep + nom : rep + "/" + nom;
}

std::string Enregistrement::nom_libre(const std::string& generique) {
    const std::size_t sep = generique.find_last_of('/');
    const std::size_t point = generique.find_last_of('.');
    const bool a_extension =
        point != std::string::npos && (sep == std::string::npos || point > sep);
    const std::string base = a_extension ? generique.substr(0, point) : generique;
    const std::string extension = a_extension ? generique.substr(point) : std::string();
    std::string candidat = generique;
    if (!existe(chemin_dans_repertoire(candidat)))
        plateforme_.message(chemin_dans_repertoire(candidat) + " n'existe pas!");
    for (long long k = 1; existe(chemin_dans_repertoire(candidat)); ++k)
        candidat = base + "_" + std::to_string(k) + extension;
    return candidat;
}

void Enregistrement::enregistre() {
    DialogueEnregistrement d;
    d.repertoire_initial = repertoire_.libelle();
    d.extension_defaut = "bmp";
    d.filtre = "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png";
    d.nom_fichier = nom_libre(nom_generique_.texte());
    d.titre = " enregistre l'image " + d.nom_fichier;
    if (auto choisi = plateforme_.dialogue_enregistrer(d)) {
        std::string chemin = *choisi;
        if (chemin.find('.') == std::string::npos) chemin += ".bmp";
        ecrit_image(image_, chemin, true);
        const std::size_t sep = chemin.find_last_of('/');
        repertoire_.set_libelle(sep == std::string::npos ? "./" : chemin.substr(0, sep + 1));
    }
}

void Enregistrement::ouvre() {
    DialogueOuverture d;
    d.repertoire_initial = repertoire_.libelle();
    d.extension_defaut = "bmp";
    const auto choisi = plateforme_.dialogue_ouvrir(d);
    if (!choisi) return;
    // A large picture takes seconds to decode: the window is painted meanwhile.
    Picture bitmap;
    const Cadre cadre{image_.width(), image_.height()};
    const Couleur fond = fond_;
    plateforme_.run_aside([&] { bitmap = lit_image(*choisi, fond, cadre); });
    image_.draw(0, 0, bitmap);
}

}  // namespace velimo
