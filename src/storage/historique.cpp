// The picture history: a ring of ten BMP files next to the program, "~100.bmp" to
// "~109.bmp", written after every stroke and stepped through backwards and forwards.
#include <unistd.h>

#include "engine/editeur.h"
#include "engine/nombres.h"
#include "storage/bmp.h"

namespace velimo {

std::string Editeur::compteurs_historique() const {
    return IntToStr(hist_courant) + "/" + IntToStr(hist_dernier);
}

std::string Editeur::fichier_historique(int index) const {
    return rep_programme + "~" + IntToStr(100 + index) + ".bmp";
}

void Editeur::wb() {
    Label8.set_caption(compteurs_historique());
    hist_courant = (hist_courant + 1) % 10;
    hist_fichier = fichier_historique(hist_courant);
    Label6.set_caption("save " + hist_fichier);
    ecrit_bmp(image, hist_fichier);
    hist_dernier = std::min(hist_dernier + 1, 9);
    Label9.set_caption(" -> " + compteurs_historique());
}

void Editeur::affiche_fic_precedent() {
    Label8.set_caption(compteurs_historique());
    --hist_courant;
    if (hist_courant < 0) hist_courant = hist_dernier;
    hist_fichier = fichier_historique(hist_courant);
    lire_bmp(hist_fichier);
    Label9.set_caption("!! -> " + compteurs_historique());
}

void Editeur::affiche_fic_suivant() {
    Label8.set_caption(compteurs_historique());
    ++hist_courant;
    if (hist_courant > hist_dernier) hist_courant = 0;
    hist_fichier = fichier_historique(hist_courant);
    lire_bmp(hist_fichier);
    Label9.set_caption(" -> " + compteurs_historique());
}

void Editeur::lire_bmp(const std::string& chemin) {
    if (::access(chemin.c_str(), F_OK) != 0) return;
    const Picture bitmap = lit_bmp(chemin);
    image.Draw(0, 0, bitmap);
}

void Editeur::Panel11Click() {
    affiche_fic_precedent();
}

void Editeur::Panel13Click() {
    affiche_fic_suivant();
}

}  // namespace velimo
