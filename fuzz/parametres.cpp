// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the parameter file, read into the controls as at start-up.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "support/fake_platform.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static const std::string repertoire = [] {
        std::string d = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                        std::string("velimo-fuzz-") + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d + "/";
    }();
    std::FILE* f = std::fopen((repertoire + "velimo.prm").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(donnees, 1, taille, f);
    std::fclose(f);
    test::FakePlatform pf;
    pf.largeur = 32;
    pf.hauteur = 24;
    pf.repertoire = repertoire;
    Editeur e(pf);
    e.parametres.fichier = repertoire + "velimo.prm";
    e.parametres.repertoire_images = repertoire;
    try {
        e.parametres.charge();
    } catch (const Erreur& err) {
        const std::string t = err.texte();
        if (t.find("n'est pas une valeur entière correcte") == std::string::npos) __builtin_trap();
    }
    // The values read are written back as a confirmed quit would.
    e.parametres.sauve();
    return 0;
}
