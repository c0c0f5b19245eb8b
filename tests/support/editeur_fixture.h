// An editor over the fake platform with a picture of a chosen size.
#pragma once

#include <gtest/gtest.h>

#include "engine/editeur.h"
#include "engine/hasard.h"
#include "support/fake_platform.h"

namespace velimo::test {

class EditeurFixture : public ::testing::Test {
protected:
    FakePlatform pf;
    Editeur e{pf};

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
