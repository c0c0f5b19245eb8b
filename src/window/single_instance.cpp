// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/single_instance.h"

#include <unistd.h>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "base/text.h"

namespace velimo {

namespace {

// A connection that says nothing whole in this time is closed.
constexpr int kConnectionMs = 2000;
// At most this many connections are read at once; more are closed.
constexpr int kConnections = 16;

// One connection being read. Its descriptor is closed with it.
class Connection : public QObject {
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {}
    ~Connection() override { close_connection(); }
    int fd() const { return fd_; }
    QSocketNotifier& notifier() { return notifier_; }
    WakeMessage message;
    // Reads no more: closed at once, the object let go later (this may be its own handler).
    void end() {
        close_connection();
        deleteLater();
    }

private:
    void close_connection() {
        if (fd_ < 0) return;
        notifier_.setEnabled(false);
        ::close(fd_);
        fd_ = -1;
    }
    int fd_;
    QSocketNotifier notifier_;
};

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

SingleInstance::SingleInstance() : connections_(std::make_unique<QObject>()) {}

SingleInstance::~SingleInstance() {
    connections_.reset();
    listening_.reset();
    listener_.reset();
    lock_.reset();
}

bool SingleInstance::take(const std::string& directory) {
    lock_ = std::make_unique<DirectoryLock>(directory);
    switch (lock_->state()) {
        case DirectoryLock::State::impossible:
            // No lock can be made there (a read-only directory): the program runs alone.
            return true;
        case DirectoryLock::State::busy: {
            // The first program writes where it listens once it does: it may be starting.
            const std::string token = qgetenv("XDG_ACTIVATION_TOKEN").toStdString();
            for (int attempt = 0; attempt < 40; ++attempt) {
                if (send_wake_request(lock_->note(), token)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
    // What programs of this user's that were killed left.
    remove_stale_sockets();
    listener_ = std::make_unique<InstanceListener>(lock_->identity());
    // Without a socket (or a note of it) the program runs all the same; a second start cannot
    // bring it forward.
    if (!listener_->listening() || !lock_->write_note(listener_->path())) {
        listener_.reset();
        return true;
    }
    listening_ = std::make_unique<QSocketNotifier>(listener_->fd(), QSocketNotifier::Read);
    QObject::connect(listening_.get(), &QSocketNotifier::activated, listening_.get(),
                     [this] { accept_connections(); });
    return true;
}

void SingleInstance::accept_connections() {
    for (int fd; (fd = listener_->accept()) >= 0;) {
        if (connections_->children().size() >= kConnections) {
            ::close(fd);
            continue;
        }
        auto* c = new Connection(fd, connections_.get());
        QTimer::singleShot(kConnectionMs, c, [c] { c->end(); });
        QObject::connect(&c->notifier(), &QSocketNotifier::activated, c, [this, c] {
            if (c->fd() < 0) return;
            switch (c->message.read_from(c->fd())) {
                case WakeMessage::State::waiting:
                    return;
                case WakeMessage::State::refused:
                    c->end();
                    return;
                case WakeMessage::State::complete: {
                    const QByteArray token = QByteArray::fromStdString(c->message.token());
                    c->end();
                    if (on_wake) on_wake(token);
                    return;
                }
            }
        });
    }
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
