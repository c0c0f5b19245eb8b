// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "base/language.h"
#include "base/text.h"
#include "sound/alsa_output.h"
#include "storage/configuration.h"
#include "storage/locations.h"
#include "window/main_window.h"
#include "window/qt_platform.h"
#include "window/single_instance.h"
#include "window/translations.h"

namespace {

// Qt would stop the program with its own message when it has nowhere to show a window.
bool display_possible() {
    auto present = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (present("QT_QPA_PLATFORM")) return true;  // the user's own choice
    const bool x11 = present("DISPLAY");
    const bool wayland = present("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        std::fputs(velimo::translate("Velimo: no screen to show on (neither X11 nor Wayland). "
                                     "Start it from a graphical session.\n"),
                   stderr);
        return false;
    }
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so");
    if (!x11 && !QFileInfo::exists(plugin)) {
        std::fputs(velimo::translate("Velimo: this Wayland session has no X server, and Qt lacks "
                                     "its Wayland module. Install the package qt6-wayland.\n"),
                   stderr);
        return false;
    }
    return true;
}

// While Qt connects to the display: a display that does not answer makes Qt stop the program
// with its own English words (and an abort); the user gets the program's French message and
// the status 1 instead. Qt's other messages of that moment wait until it has connected.
std::vector<std::pair<QtMsgType, QString>> held_messages;

void while_connecting(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        held_messages.emplace_back(type, text);
        return;
    }
    std::string variables;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        if (!variables.empty()) variables += ", ";
        variables += std::string(name) + "=" + v;
    }
    std::fputs(velimo::fill(velimo::translate("Velimo: the screen asked for does not answer (%1). "
                                              "Start it from a graphical session that works.\n"),
                            {variables})
                   .c_str(),
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help, --version and a wrong argument end here, before any display is looked for.
    velimo::StartChoices choices;
    if (const auto status = velimo::read_command_line(argc, argv, &choices)) return *status;
    // What a grown-up set for this machine and this user; what was wrong in it is said once,
    // on the error stream, and the program starts all the same.
    velimo::Configuration configuration = velimo::read_configuration(choices.options);
    for (const std::string& report : configuration.reports)
        // untranslated: the program's name before each report, as the command line's
        std::fprintf(stderr, "velimo: %s\n", report.c_str());
    if (!display_possible()) return 1;
    const QtMessageHandler handler = qInstallMessageHandler(while_connecting);
    QApplication app(argc, argv);
    qInstallMessageHandler(handler);
    for (const auto& [type, text] : held_messages) handler(type, QMessageLogContext(), text);
    held_messages.clear();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setApplicationName("Velimo");
    // The desktop entry's name: its icon and title for the window (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velimo.Velimo"));
    velimo::use_configured_language(app, configuration.language);
    // One running Velimo per files directory: a second start in the same place brings the
    // first to the front and ends.
    velimo::SingleInstance instance;
    if (!instance.take(velimo::choose_locations(velimo::executable_directory_path()).history))
        return 0;
    velimo::AlsaOutput audio("default");
    velimo::QtPlatform platform(audio);
    // The configuration holds --window and --fullscreen too.
    velimo::MainWindow window(platform, std::move(configuration));
    instance.on_wake = [&window](const QByteArray& token) {
        velimo::bring_to_front(window, token);
    };
    window.start();
    return app.exec();
}
