// SPDX-License-Identifier: GPL-3.0-or-later
// An editor over the fake platform with a picture of a chosen size.
#pragma once

#include <gtest/gtest.h>

#include "editor/editeur.h"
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

    // The history's pictures written on the test's thread, so that the counters and labels
    // can be read right after a stroke; the writer's own thread has tests of its own.
    EditeurFixture() { e.historique.en_fond = false; }

    // Start-up on a screen of w × h, with the program in `dir`.
    void demarre(int w, int h) {
        pf.repertoire = dir.chemin();
        pf.largeur = w;
        pf.hauteur = h;
        e.demarre();
    }

    // A black picture of w × h, the centre in its middle, PenMode::copy, thickness 1.
    void picture(int w, int h) {
        fixe_graine(1);
        e.redimensionne(w, h);
        e.rendu.centre.x = w / 2;
        e.rendu.centre.y = h / 2;
        e.controles.champ_epaisseur.set_texte("1");
    }
};

}  // namespace velimo::test
