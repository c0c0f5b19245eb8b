// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the colour and file dialogs, the text fields' menus, the standard buttons)
// in the language of the program's texts (`text_language()`), whatever Qt's locale says.
#pragma once

#include <string_view>

class QCoreApplication;

namespace velimo {

// The configuration's language for Velimo's texts and Qt's (nothing: the user's), then Qt's
// translations as load_qt_translations.
bool use_configured_language(QCoreApplication& application, std::string_view language);

// Installs Qt's catalogue of that language from Qt's translations directory (none for
// English, Qt's own language); false when it is not there, and the program starts all the
// same.
bool load_qt_translations(QCoreApplication& application);

}  // namespace velimo
