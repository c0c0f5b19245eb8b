// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/version.h"

namespace velimo {

const char* program_version() {
    return VELIMO_VERSION;
}

}  // namespace velimo
