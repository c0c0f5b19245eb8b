// SPDX-License-Identifier: GPL-3.0-or-later
// The references each case of the benchmark is measured beside: QPainter for lines, OpenCV
// for flood fills, one write() for a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pixels/picture.h"

class QImage;

namespace velimo::bench {

// Lines through QPainter on an RGB32 image without antialiasing; copy or XOR.
void lines_qpainter(QImage& image, const std::vector<DrawingLog::Line>& lines);

// True when OpenCV is there to measure the fills against.
bool opencv_present();
// The same fills done by OpenCV's floodFill on one CV_32SC1 channel holding the pixels,
// 4-connected, exact equality; `pixels` is width × height values, filled in place.
void fills_opencv(std::vector<std::int32_t>& pixels, int width, int height,
                  const std::vector<DrawingLog::Fill>& fills);

// The bytes written with one write() to a new file.
void write_raw(const std::string& path, const std::vector<char>& bytes);

}  // namespace velimo::bench
