// SPDX-License-Identifier: GPL-3.0-or-later
// A number field set as the user sets it: by clicks on its arrows, each one an input of the
// editor (the number fields take no typing).
#pragma once

#include "base/numbers.h"
#include "editor/editor.h"

namespace velimo::test {

inline void set_by_arrows(Editor& e, Arrows& arrows, int value) {
    for (int guard = 0; guard < 1000; ++guard) {
        const int now = read_integer(arrows.field->text());
        if (now == value) return;
        e.user_step(arrows, now < value ? +1 : -1);
    }
}

}  // namespace velimo::test
