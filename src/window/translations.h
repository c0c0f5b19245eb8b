// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the colour and file dialogs, the text fields' menus, the standard buttons)
// in French, whatever the user's locale.
#pragma once

class QCoreApplication;

namespace velimo {

// Installs Qt's French catalogue from Qt's translations directory; false when it is not
// there, and the program starts all the same.
bool load_qt_translations(QCoreApplication& application);

}  // namespace velimo
