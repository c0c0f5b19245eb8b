// SPDX-License-Identifier: GPL-3.0-or-later
// The tests check the program's texts in French, the language of the C locale: they run in
// French whatever the locale of the machine running them, and so does every copy of the
// program they start (a test of another language asks for it itself).
#include <cstdlib>

#include "base/text.h"

namespace {

const bool french = [] {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    velimo::use_language("fr");
    return true;
}();

}  // namespace
