// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>

#include "base/language.h"
#include "base/text.h"

namespace velimo {

bool use_configured_language(QCoreApplication& application, std::string_view language) {
    if (!language.empty())
        use_language(user_language(process_environment, text_languages, language));
    return load_qt_translations(application);
}

bool load_qt_translations(QCoreApplication& application) {
    const std::string language = text_language();
    if (language == "en") return true;  // Qt's own texts are English
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace velimo
