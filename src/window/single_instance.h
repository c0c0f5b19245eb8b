// SPDX-License-Identifier: GPL-3.0-or-later
// One running Velimo per files directory. The first program takes the directory's lock and
// listens on a local socket named after it; a second start in the same place finds the lock
// taken, asks the first to come to the front and ends.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "storage/lock.h"

namespace velimo {

class SingleInstance {
public:
    // Takes the lock of the files directory (ending with "/") and listens for a second
    // start. False when another program holds it: that one has been asked to come to the
    // front, and this one should end.
    bool take(const std::string& directory);
    // Run in the first program when a second start asks, with the second start's activation
    // token (Wayland's XDG_ACTIVATION_TOKEN), if it had one.
    std::function<void(const QByteArray& token)> on_wake;

private:
    std::unique_ptr<DirectoryLock> lock_;
    QLocalServer server_;
};

// Shows the window again if it was minimised, raises it and gives it the focus, as far as the
// desktop allows.
void bring_to_front(QWidget& window, const QByteArray& token);

}  // namespace velimo
