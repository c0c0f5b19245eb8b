// Saving the picture under a free name in the last directory, and opening a picture file.
#include <unistd.h>

#include <cstdio>

#include "engine/editeur.h"
#include "storage/bmp.h"

namespace velimo {

namespace {
bool existe(const std::string& chemin) {
    return ::access(chemin.c_str(), F_OK) == 0;
}
}  // namespace

std::string Editeur::chemin_dans_repertoire(const std::string& nom) const {
    const std::string& rep = Label_rep.caption();
    return !rep.empty() && rep.back() == '/' ? rep + nom : rep + "/" + nom;
}

std::string Editeur::nom_libre(const std::string& generique) {
    const std::size_t sep = generique.find_last_of('/');
    const std::size_t point = generique.find_last_of('.');
    const bool a_extension =
        point != std::string::npos && (sep == std::string::npos || point > sep);
    const std::string base = a_extension ? generique.substr(0, point) : generique;
    const std::string extension = a_extension ? generique.substr(point) : std::string();
    std::string candidat = generique;
    if (!existe(chemin_dans_repertoire(candidat)))
        plateforme.message(chemin_dans_repertoire(candidat) + " n'existe pas!");
    for (long long k = 1; existe(chemin_dans_repertoire(candidat)); ++k)
        candidat = base + "_" + std::to_string(k) + extension;
    return candidat;
}

void Editeur::Panel7Click() {
    DialogueEnregistrement d;
    d.repertoire_initial = Label_rep.caption();
    d.extension_defaut = "bmp";
    d.filtre = "images (*.bmp)|*.bmp";
    d.nom_fichier = nom_libre(Edit_nom_generique.text());
    d.titre = " enregistre l'image " + d.nom_fichier;
    if (auto choisi = plateforme.dialogue_enregistrer(d)) {
        std::string chemin = *choisi;
        if (chemin.find('.') == std::string::npos) chemin += ".bmp";
        ecrit_bmp(image, chemin);
        const std::size_t sep = chemin.find_last_of('/');
        Label_rep.set_caption(sep == std::string::npos ? "./" : chemin.substr(0, sep + 1));
    }
    _ws();
}

void Editeur::Panel5Click() {
    DialogueOuverture d;
    d.repertoire_initial = Label_rep.caption();
    d.extension_defaut = "bmp";
    const auto choisi = plateforme.dialogue_ouvrir(d);
    if (!choisi) return;
    const Picture bitmap = lit_bmp(*choisi);
    image.Draw(0, 0, bitmap);
}

}  // namespace velimo
