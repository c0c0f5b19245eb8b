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
#include "sound/sortie_alsa.h"
#include "storage/emplacements.h"
#include "window/fenetre_principale.h"
#include "window/instance_unique.h"
#include "window/plateforme_qt.h"
#include "window/traductions.h"

namespace {

// Qt would stop the program with its own message when it has nowhere to show a window.
bool affichage_possible() {
    auto present = [](const char* nom) {
        const char* v = std::getenv(nom);
        return v && *v;
    };
    if (present("QT_QPA_PLATFORM")) return true;  // the user's own choice
    const bool x11 = present("DISPLAY");
    const bool wayland = present("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        std::fputs(
            "Velimo : aucun écran où s'afficher (ni X11 ni Wayland). Lancez-le depuis une "
            "session graphique.\n",
            stderr);
        return false;
    }
    const QString greffon = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                            QStringLiteral("/platforms/libqwayland-generic.so");
    if (!x11 && !QFileInfo::exists(greffon)) {
        std::fputs(
            "Velimo : cette session Wayland n'a pas de serveur X, et Qt n'a pas son "
            "module Wayland. Installez le paquet qt6-wayland.\n",
            stderr);
        return false;
    }
    return true;
}

// While Qt connects to the display: a display that does not answer makes Qt stop the program
// with its own English words (and an abort); the user gets the program's French message and
// the status 1 instead. Qt's other messages of that moment wait until it has connected.
std::vector<std::pair<QtMsgType, QString>> messages_retenus;

void pendant_la_connexion(QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type != QtFatalMsg) {
        messages_retenus.emplace_back(type, texte);
        return;
    }
    std::string variables;
    for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(nom);
        if (!v || !*v) continue;
        if (!variables.empty()) variables += ", ";
        variables += std::string(nom) + "=" + v;
    }
    std::fprintf(stderr,
                 "Velimo : l'écran demandé ne répond pas (%s). Lancez-le depuis une session "
                 "graphique qui fonctionne.\n",
                 variables.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help, --version and a wrong argument end here, before any display is looked for.
    if (const auto statut = velimo::read_command_line(argc, argv)) return *statut;
    if (!affichage_possible()) return 1;
    const QtMessageHandler gestionnaire = qInstallMessageHandler(pendant_la_connexion);
    QApplication app(argc, argv);
    qInstallMessageHandler(gestionnaire);
    for (const auto& [type, texte] : messages_retenus)
        gestionnaire(type, QMessageLogContext(), texte);
    messages_retenus.clear();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setApplicationName("Velimo");
    velimo::charge_traductions_qt(app);
    // One running Velimo per files directory: a second start in the same place brings the
    // first to the front and ends.
    velimo::InstanceUnique instance;
    if (!instance.prend(velimo::choisit_emplacements(velimo::repertoire_executable()).historique))
        return 0;
    velimo::SortieAlsa audio("default");
    velimo::PlateformeQt plateforme(audio);
    velimo::FenetrePrincipale fenetre(plateforme);
    instance.au_reveil = [&fenetre](const QByteArray& jeton) {
        velimo::ramene_au_premier_plan(fenetre, jeton);
    };
    fenetre.demarre();
    return app.exec();
}
