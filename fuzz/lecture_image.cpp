// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture file, drawn onto the picture as "Ouvrir" and the history do it: a
// file that starts as a PNG is named .png, anything else .bmp; one input in two is named the
// other way round, as a user may.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "storage/images.h"
#include "support/fake_platform.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static const std::string base = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                                    std::string("velimo-fuzz-") + std::to_string(getpid());
    static test::FakePlatform* pf = [] {
        auto* p = new test::FakePlatform;
        p->largeur = 64;
        p->hauteur = 48;
        return p;
    }();
    static Editeur* e = [] {
        auto* ed = new Editeur(*pf);
        ed->redimensionne(64, 48);
        return ed;
    }();
    const bool signature_png = taille >= 8 && std::memcmp(donnees, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool inverse = taille > 0 && (donnees[taille - 1] & 1);
    const std::string chemin = base + (signature_png != inverse ? ".png" : ".bmp");
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(donnees, 1, taille, f);
    std::fclose(f);
    try {
        if (nom_png(chemin)) {
            pf->chemins_ouverture = {chemin};
            e->enregistrement.ouvre();
        } else {
            e->historique.dessine_fichier(chemin);
        }
    } catch (const Erreur& err) {
        // The only failure a file may cause is one of the program's messages.
        const std::string t = err.texte();
        if (t != "Image bitmap incorrecte" && t != "Image PNG incorrecte" &&
            t != "Image trop grande (maximum 16384 × 16384)")
            __builtin_trap();
    }
    std::remove(chemin.c_str());
    return 0;
}
