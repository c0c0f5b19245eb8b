// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/text.h"

namespace velimo {

namespace {

constexpr char kRequest[] = "premier-plan\n";

// The socket of the program that holds this lock: in the user's runtime directory (which only
// they may enter), else in /tmp under the user's number.
QString socket_name(const std::string& identity) {
    const std::string name = "velimo-" + std::to_string(::getuid()) + "-" + identity;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat state {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &state) == 0 && S_ISDIR(state.st_mode) &&
        state.st_uid == ::getuid()) {
        const QByteArray bytes = QByteArray(runtime) + "/" + QByteArray::fromStdString(name);
        // A path Qt can carry and a Unix socket can hold.
        const QString path = QFile::decodeName(bytes);
        if (QFile::encodeName(path) == bytes && bytes.size() < 100) return path;
    }
    return QStringLiteral("/tmp/") + QString::fromStdString(name);
}

// An X11 window manager that follows the desktop standard (it names itself on the root
// window) and so takes Qt's activation requests.
bool window_manager(xcb_connection_t* c, xcb_window_t root_window) {
    constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom_reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr),
        &std::free);
    if (!atom_reply || atom_reply->atom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> value(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, root_window, atom_reply->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    return value && xcb_get_property_value_length(value.get()) > 0;
}

}  // namespace

bool SingleInstance::take(const std::string& directory) {
    lock_ = std::make_unique<DirectoryLock>(directory);
    switch (lock_->state()) {
        case DirectoryLock::State::impossible:
            // No lock can be made there (a read-only directory): the program runs alone.
            return true;
        case DirectoryLock::State::busy: {
            QLocalSocket s;
            s.connectToServer(socket_name(lock_->identity()));
            if (s.waitForConnected(1000)) {
                s.write(QByteArray(kRequest) + qgetenv("XDG_ACTIVATION_TOKEN") + "\n");
                s.waitForBytesWritten(1000);
                s.disconnectFromServer();
                if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(1000);
            }
            std::fputs(
                fill(translate("Velimo: a Velimo is already open with the files of %1; it is "
                               "brought to the front.\n"),
                     {directory.c_str()})
                    .c_str(),
                stderr);
            return false;
        }
        case DirectoryLock::State::taken:
            break;
    }
    // The lock is ours: a socket left by a program that crashed is no one's.
    const QString name = socket_name(lock_->identity());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) {
        QLocalServer::removeServer(name);
        server_.listen(name);
    }
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                // The request, then the token, each on its line.
                if (s->peek(4096).count('\n') < 2) return;
                const QList<QByteArray> lines = s->readAll().split('\n');
                if (lines.value(0) + "\n" == kRequest && on_wake) on_wake(lines.value(1));
                s->disconnectFromServer();
            });
        }
    });
    return true;
}

void bring_to_front(QWidget& window, const QByteArray& token) {
    // Wayland activates a window only with a token from the desktop; the second start's one
    // is handed on.
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    // Without a window manager, X gives the focus only to a request timed after the last
    // change of focus, and Qt times its request with the last event it received, from before
    // that change: the request is made for "now".
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window.isVisible()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || window_manager(c, screen->root)) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(c);
}

}  // namespace velimo
