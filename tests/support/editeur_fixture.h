// An editor over the fake platform with a picture of a chosen size.
#pragma once

#include <gtest/gtest.h>

#include "engine/editeur.h"
#include "engine/hasard.h"
#include "support/fake_platform.h"
#include "support/repertoire.h"

namespace velimo::test {

class EditeurFixture : public ::testing::Test {
protected:
    // The program's directory, where its parameter file and history pictures go.
    RepertoireTemporaire dir;
    FakePlatform pf;
    Editeur e{pf};

    // Start-up on a screen of w × h, with the program in `dir`.
    void demarre(int w, int h) {
        pf.repertoire = dir.chemin();
        pf.largeur = w;
        pf.hauteur = h;
        e.FormCreate();
    }

    // A black picture of w × h, the centre in its middle, pmCopy, thickness 1.
    void picture(int w, int h) {
        RandSeed(1);
        e.set_taille_client(w, h);
        e.centre_x = w / 2;
        e.centre_y = h / 2;
        e.Edit3.set_text("1");
    }
};

}  // namespace velimo::test
