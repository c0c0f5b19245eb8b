#pragma once

#include <QIcon>

namespace velimo {

// 32 × 32 in 16 colours: crossing lines in yellow, cyan, red, green and magenta on navy blue,
// a yellow quarter disc in the top left corner and a yellow dot near the bottom right.
QIcon icone_velimo();

}  // namespace velimo
