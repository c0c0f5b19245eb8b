// SPDX-License-Identifier: GPL-3.0-or-later
// Permission tests must hold for root too: in a child process (EXPECT_EXIT), root gives up
// its rights so that read-only files and directories are read-only for it as well.
#pragma once

#include <unistd.h>

namespace velimo::test {

inline void without_privileges() {
    if (::geteuid() != 0) return;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
}

}  // namespace velimo::test
