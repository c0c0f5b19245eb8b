// Any bytes as a picture file, drawn onto the picture as "Ouvrir" and the history do it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "support/fake_platform.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static const std::string chemin = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                                      std::string("velimo-fuzz-") + std::to_string(getpid()) +
                                      ".bmp";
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
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(donnees, 1, taille, f);
    std::fclose(f);
    try {
        e->historique.dessine_fichier(chemin);
    } catch (const Erreur& err) {
        // The only failure a file may cause is the program's message.
        if (std::string(err.texte()) != "Image bitmap incorrecte") __builtin_trap();
    }
    return 0;
}
