// SPDX-License-Identifier: GPL-3.0-or-later
// Each symmetry and each stroke kind described once: what the renderer, the segment painter,
// the colouring sweep and the centre mark read of it. A new symmetry gets its line in
// describe(Symmetry); the compiler points at a switch that forgets one.
#pragma once

#include "base/choices.h"

namespace velimo {

// How the images of one segment are made.
enum class Images {
    // Turned around the centre once per petal (the spiral's turns and factor apply).
    rotations,
    // Reflected on the centre's integer point: the segment; then across the vertical through
    // the centre (when across_vertical); then across both axes (when both) and across the
    // horizontal (when across_horizontal): 1, 2 or 4 images.
    reflections,
    // Mirror cells over the whole picture (symmetry/lattice.h): equilateral triangles with a
    // vertex at the centre, their base to its right and their third vertex above.
    triangles,
    // Mirror cells over the whole picture: squares with their top left corner at the centre.
    squares,
};

// Where the colouring sweep takes its fill points.
enum class SweepPattern {
    row,   // one row near the centre: the symmetry spreads the fills around it
    grid,  // the whole picture in a grid
};

struct SymmetryDescription {
    Images images = Images::rotations;
    // With Images::reflections: the mirrors through the centre.
    bool across_vertical = false, across_horizontal = false;
    bool mirrored = false;  // with Images::rotations: each image also mirrored left to right
    SweepPattern sweep = SweepPattern::grid;
    // The centre mark's axes: the rays (one per petal), their mirror images, the vertical
    // and the horizontal line through the centre (the cells' mirror lines follow the images).
    bool rays = false, mirrored_rays = false, vertical = false, horizontal = false;
    // Whether the images are mirror cells whose size the petal count sets.
    constexpr bool cells() const {
        return images == Images::triangles || images == Images::squares;
    }
};

constexpr SymmetryDescription describe(Symmetry s) {
    switch (s) {
        case Symmetry::rosette:  // "rosace"
            return {.images = Images::rotations, .sweep = SweepPattern::row, .rays = true};
        case Symmetry::stained_glass:  // "vitrail"
            return {.images = Images::rotations,
                    .mirrored = true,
                    .sweep = SweepPattern::row,
                    .rays = true,
                    .mirrored_rays = true};
        case Symmetry::vertical_mirror:  // "miroir vertical"
            return {.images = Images::reflections, .across_vertical = true, .vertical = true};
        case Symmetry::quarters:  // "4 quarts"
            return {.images = Images::reflections,
                    .across_vertical = true,
                    .across_horizontal = true,
                    .vertical = true,
                    .horizontal = true};
        case Symmetry::single:  // "unique"
            return {.images = Images::reflections};
        case Symmetry::horizontal_mirror:  // "miroir horizontal"
            return {.images = Images::reflections, .across_horizontal = true, .horizontal = true};
        case Symmetry::kaleidoscope:  // "kaléidoscope"
            return {.images = Images::triangles};
        case Symmetry::tiles:  // "carreaux"
            return {.images = Images::squares};
        case Symmetry::none:  // no option selected (the settings file can ask for it)
            return {.images = Images::rotations, .rays = true};
    }
    return {};
}

// What drawing reads of a stroke kind (its press, move and release are its tool's).
struct StrokeKindDescription {
    // Every image of a segment also mirrored left to right, whatever the symmetry.
    bool mirrored = false;
    // With a random thickness, each image is dimmed at random.
    bool dimmed_at_random = false;
    // A right release at the end of a stroke toggles the tool panel (not in the kinds whose
    // right button belongs to the line).
    bool right_release_toggles_panel = true;
};

constexpr StrokeKindDescription describe(StrokeKind k) {
    switch (k) {
        case StrokeKind::freehand:  // "crayon"
            return {.dimmed_at_random = true};
        case StrokeKind::lozenges:  // "losanges"
            return {.mirrored = true, .right_release_toggles_panel = false};
        case StrokeKind::lines:  // "lignes"
            return {.right_release_toggles_panel = false};
        // The curve's right release ends the curve (its own tool): no stroke's end, no toggle.
        case StrokeKind::elliptic_curve:  // "délié elliptique"
            return {.right_release_toggles_panel = false};
        case StrokeKind::fan:   // "éventail"
        case StrokeKind::dots:  // "points"
        case StrokeKind::none:
            return {};
    }
    return {};
}

// Whether the paint mode fills at each point ("peind tant que", "peind j'usqu'à") instead of
// drawing lines.
constexpr bool fills(PaintMode m) {
    switch (m) {
        case PaintMode::fill_while:
        case PaintMode::fill_until:
            return true;
        case PaintMode::draw:
        case PaintMode::none:
            return false;
    }
    return false;
}

}  // namespace velimo
