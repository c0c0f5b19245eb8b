// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files, decided in one place. Beside the executable while that
// directory can be written (a build tree, a portable folder); otherwise in the user's
// directories: the history ring under $XDG_STATE_HOME/velimo/, the settings file under
// $XDG_CONFIG_HOME/velimo/, pictures by default in the user's pictures directory.
#pragma once

#include <string>

namespace velimo {

struct Emplacements {
    std::string historique;  // the history ring's directory, ending with "/"
    std::string parametres;  // the settings file
    std::string images;      // the default picture directory, ending with "/"
};

// For a program in `repertoire_programme` (ending with "/"). The user's directories that are
// missing are made (mode 0700 for state and configuration).
Emplacements choisit_emplacements(const std::string& repertoire_programme);

}  // namespace velimo
