// SPDX-License-Identifier: GPL-3.0-or-later
// An editor over the fake platform with a picture of a chosen size.
#pragma once

#include <gtest/gtest.h>

#include "base/random.h"
#include "editor/editor.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace velimo::test {

class EditorFixture : public ::testing::Test {
protected:
    // The program's directory, where its parameter file and history pictures go.
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};

    // The history's pictures written on the test's thread, so that the counters and labels
    // can be read right after a stroke; the writer's own thread has tests of its own.
    EditorFixture() { e.parts().history.in_background = false; }

    // Start-up on a screen of w × h, with the program in `dir`.
    void start(int w, int h) {
        pf.directory = dir.path();
        pf.width = w;
        pf.height = h;
        e.start();
    }

    // A black picture of w × h, the centre in its middle, PenMode::copy, thickness 1.
    void picture(int w, int h) {
        set_seed(1);
        e.resize(w, h);
        e.parts().renderer.centre.x = w / 2;
        e.parts().renderer.centre.y = h / 2;
        e.controls().thickness_field.type_text("1");
    }
};

}  // namespace velimo::test
