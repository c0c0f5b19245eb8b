// SPDX-License-Identifier: GPL-3.0-or-later
// One running Velimo per files directory. The first program takes the directory's lock and
// listens on a local socket named after it, in a directory only this user may enter
// (storage/instance_socket.h), whose path it writes in the lock file; a second start in the
// same place finds the lock taken, reads that path, asks the first to come to the front and
// ends.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "storage/instance_socket.h"
#include "storage/lock.h"

namespace velimo {

class SingleInstance {
public:
    SingleInstance();
    // The socket is removed while the lock is still held.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock of the files directory (ending with "/") and listens for a second
    // start. False when another program holds it: that one has been asked to come to the
    // front, and this one should end.
    bool take(const std::string& directory);
    // Run in the first program when a second start asks, with the second start's activation
    // token (Wayland's XDG_ACTIVATION_TOKEN), if it had one.
    std::function<void(const QByteArray& token)> on_wake;

private:
    void accept_connections();
    std::unique_ptr<DirectoryLock> lock_;
    std::unique_ptr<InstanceListener> listener_;
    std::unique_ptr<QSocketNotifier> listening_;
    // Each connection being read, until it has said its request, said too much or timed out.
    std::unique_ptr<QObject> connections_;
};

// Shows the window again if it was minimised, raises it and gives it the focus, as far as the
// desktop allows.
void bring_to_front(QWidget& window, const QByteArray& token);

}  // namespace velimo
