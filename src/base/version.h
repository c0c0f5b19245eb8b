// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version, as the build's project version says (NEWS's newest entry): the one
// source of the panel's "Velimo v…" and of --version.
#pragma once

namespace velimo {

const char* program_version();

}  // namespace velimo
