// SPDX-License-Identifier: GPL-3.0-or-later
#include "references.h"

#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <climits>

#ifdef VELIMO_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace velimo::bench {

void lines_qpainter(QImage& image, const std::vector<DrawingLog::Line>& lines) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    Colour colour = ~0u;
    int width = -1;
    PenMode mode = PenMode::nop;
    for (const auto& t : lines) {
        if (t.colour != colour || t.width != width) {
            colour = t.colour;
            width = t.width;
            p.setPen(QPen(QColor(red_of(colour), green_of(colour), blue_of(colour)),
                          std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        if (t.mode != mode) {
            mode = t.mode;
            p.setCompositionMode(mode == PenMode::xor_pen ? QPainter::RasterOp_SourceXorDestination
                                                          : QPainter::CompositionMode_Source);
        }
        p.drawLine(t.x0, t.y0, t.x1, t.y1);
    }
}

#ifdef VELIMO_OPENCV
bool opencv_present() {
    return true;
}

void fills_opencv(std::vector<std::int32_t>& pixels, int width, int height,
                  const std::vector<DrawingLog::Fill>& fills) {
    cv::Mat image(height, width, CV_32SC1, pixels.data());
    cv::Mat mask_bits(height + 2, width + 2, CV_8UC1);
    cv::Mat inside_drawn = mask_bits(cv::Rect(1, 1, width, height));
    for (const auto& r : fills) {
        if (r.x < 0 || r.y < 0 || r.x >= width || r.y >= height) continue;
        const int brush = static_cast<int>(r.brush);
        if (r.style == FillStyle::surface) {
            if (image.at<std::int32_t>(r.y, r.x) != static_cast<std::int32_t>(r.colour) ||
                r.colour == r.brush)
                continue;
            cv::floodFill(image, cv::Point(r.x, r.y), cv::Scalar(brush), nullptr, cv::Scalar(0),
                          cv::Scalar(0), 4 | cv::FLOODFILL_FIXED_RANGE);
        } else {
            // Up to the border colour: the border's pixels are the mask's barrier.
            if (image.at<std::int32_t>(r.y, r.x) == static_cast<std::int32_t>(r.colour)) continue;
            mask_bits.setTo(0);
            cv::compare(image, cv::Scalar(static_cast<int>(r.colour)), inside_drawn, cv::CMP_EQ);
            cv::floodFill(image, mask_bits, cv::Point(r.x, r.y), cv::Scalar(brush), nullptr,
                          cv::Scalar(double(INT_MAX)), cv::Scalar(double(INT_MAX)),
                          4 | cv::FLOODFILL_FIXED_RANGE);
        }
    }
}
#else
bool opencv_present() {
    return false;
}
void fills_opencv(std::vector<std::int32_t>&, int, int, const std::vector<DrawingLog::Fill>&) {}
#endif

void write_raw(const std::string& path, const std::vector<char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, bytes.data(), bytes.size()) < 0) {
    }
    ::close(fd);
}

}  // namespace velimo::bench
