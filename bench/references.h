// SPDX-License-Identifier: GPL-3.0-or-later
// The references each case of the benchmark is measured beside: QPainter for lines, OpenCV
// for flood fills, one write() for a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture.h"

class QImage;

namespace velimo::bench {

// Lines through QPainter on an RGB32 image without antialiasing; copy or XOR.
void lignes_qpainter(QImage& image, const std::vector<Journal::Trait>& traits);

// True when OpenCV is there to measure the fills against.
bool opencv_present();
// The same fills done by OpenCV's floodFill on one CV_32SC1 channel holding the pixels,
// 4-connected, exact equality; `pixels` is width × height values, filled in place.
void remplissages_opencv(std::vector<std::int32_t>& pixels, int largeur, int hauteur,
                         const std::vector<Journal::Remplissage>& remplissages);

// The bytes written with one write() to a new file.
void ecrit_brut(const std::string& chemin, const std::vector<char>& octets);

}  // namespace velimo::bench
