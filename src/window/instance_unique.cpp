// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/instance_unique.h"

#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace velimo {

namespace {

constexpr char kDemande[] = "premier-plan\n";

// The socket of the program that holds this lock: in the user's runtime directory (which only
// they may enter), else in /tmp under the user's number.
QString boite(const std::string& identite) {
    const std::string nom = "velimo-" + std::to_string(::getuid()) + "-" + identite;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat etat {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &etat) == 0 && S_ISDIR(etat.st_mode) &&
        etat.st_uid == ::getuid()) {
        const QByteArray octets = QByteArray(runtime) + "/" + QByteArray::fromStdString(nom);
        // A path Qt can carry and a Unix socket can hold.
        const QString chemin = QFile::decodeName(octets);
        if (QFile::encodeName(chemin) == octets && octets.size() < 100) return chemin;
    }
    return QStringLiteral("/tmp/") + QString::fromStdString(nom);
}

// An X11 window manager that follows the desktop standard (it names itself on the root
// window) and so takes Qt's activation requests.
bool gestionnaire_de_fenetres(xcb_connection_t* c, xcb_window_t racine) {
    constexpr char kNom[] = "_NET_SUPPORTING_WM_CHECK";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atome(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kNom - 1, kNom), nullptr),
        &std::free);
    if (!atome || atome->atom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> valeur(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, racine, atome->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return valeur && xcb_get_property_value_length(valeur.get()) > 0;
}

}  // namespace

bool InstanceUnique::prend(const std::string& repertoire) {
    verrou_ = std::make_unique<Verrou>(repertoire);
    switch (verrou_->etat()) {
        case Verrou::Etat::impossible:
            // No lock can be made there (a read-only directory): the program runs alone.
            return true;
        case Verrou::Etat::occupe: {
            QLocalSocket s;
            s.connectToServer(boite(verrou_->identite()));
            if (s.waitForConnected(1000)) {
                s.write(QByteArray(kDemande) + qgetenv("XDG_ACTIVATION_TOKEN") + "\n");
                s.waitForBytesWritten(1000);
                s.disconnectFromServer();
                if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(1000);
            }
            std::fprintf(stderr,
                         "Velimo : un Velimo est déjà ouvert avec les fichiers de %s ; il est "
                         "ramené au premier plan.\n",
                         repertoire.c_str());
            return false;
        }
        case Verrou::Etat::pris:
            break;
    }
    // The lock is ours: a socket left by a program that crashed is no one's.
    const QString nom = boite(verrou_->identite());
    serveur_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!serveur_.listen(nom)) {
        QLocalServer::removeServer(nom);
        serveur_.listen(nom);
    }
    QObject::connect(&serveur_, &QLocalServer::newConnection, &serveur_, [this] {
        while (QLocalSocket* s = serveur_.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                // The request, then the token, each on its line.
                if (s->peek(4096).count('\n') < 2) return;
                const QList<QByteArray> lignes = s->readAll().split('\n');
                if (lignes.value(0) + "\n" == kDemande && au_reveil) au_reveil(lignes.value(1));
                s->disconnectFromServer();
            });
        }
    });
    return true;
}

void ramene_au_premier_plan(QWidget& fenetre, const QByteArray& jeton) {
    // Wayland activates a window only with a token from the desktop; the second start's one
    // is handed on.
    if (!jeton.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", jeton);
    fenetre.setWindowState(fenetre.windowState() & ~Qt::WindowMinimized);
    fenetre.show();
    fenetre.raise();
    fenetre.activateWindow();
    // Without a window manager, X gives the focus only to a request timed after the last
    // change of focus, and Qt times its request with the last event it received, from before
    // that change: the request is made for "now".
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !fenetre.isVisible()) return;
    const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!ecran || gestionnaire_de_fenetres(c, ecran->root)) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(fenetre.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(c);
}

}  // namespace velimo
