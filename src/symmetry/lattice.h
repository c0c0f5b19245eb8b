// SPDX-License-Identifier: GPL-3.0-or-later
// The mirror cells of the kaleidoscope and of the tiles: the images of a segment in every cell
// that meets an area of the picture, and the cells' mirror lines across the picture.
//
// The triangles: the equilateral triangle with a vertex at the centre C, side L, its base from
// C to C + (L, 0) and its third vertex above, and its reflections in its sides, which tile the
// plane (three families of mirror lines: the horizontals and the lines at ±60°). The squares:
// the square from C to C + (L, L) and its reflections in its sides (the verticals and the
// horizontals every L pixels). A segment is carried from the cell that holds its start to every
// cell meeting the area by the one isometry of the mirrors that maps the first cell onto the
// other, so each image costs the same whatever the number of cells.
#pragma once

#include <vector>

#include "base/input.h"
#include "pixels/picture.h"
#include "symmetry/kinds.h"
#include "symmetry/segment_painter.h"

namespace velimo {

// The side of the mirror cells for a picture of that height: the height divided by the petal
// count (the petal field says how many cells stand on the picture's height), 8 at least.
int cell_side(int picture_height, int petals);

// An area of the picture, its edges included, in picture pixels.
struct Area {
    long double left = 0, top = 0, right = 0, bottom = 0;
};

// Appends to `out` the image of the segment from a to b in each cell (triangles or squares of
// side `side` around `centre`) that meets the area: row by row from the top, left to right
// within a row (in the triangles, the row's upward cells before its downward ones).
void cell_images(Images cells, Point centre, int side, Point a, Point b, const Area& area,
                 std::vector<SegmentImage>& out);

// The cells' mirror lines that cross a picture of width × height, each as the segment that
// spans the picture (its ends may lie a cell outside it).
std::vector<SegmentImage> mirror_lines(Images cells, Point centre, int side, int width, int height);

// The tile of the squares: the 2L × 2L block whose top left corner is the centre, which
// repeats without a seam. Drawn in the squares the picture repeats every 2L pixels across and
// down and is mirrored across every cell line, so where the block leaves the picture each of
// its columns is taken from the nearest column of the picture that repeats it (moved by a
// multiple of 2L, or mirrored across a cell line when no move reaches the picture), and its
// rows likewise; a pixel that no column or row of the picture repeats is `background`.
Picture square_tile(const Picture& picture, Point centre, int side, Colour background);

}  // namespace velimo
