// SPDX-License-Identifier: GPL-3.0-or-later
// The choices of the tool panel, one enumeration per option group, in the order the group
// shows its options. aucun (−1) is a group with no option selected, which the settings file
// can ask for.
#pragma once

namespace velimo {

// How a stroke repeats around the centre.
enum class Symetrie { aucun = -1, rosace, vitrail, miroir_vertical, quatre_quarts, unique };

// What the pointer draws.
enum class TypeTrace { aucun = -1, crayon, lignes, eventail, points, losanges, delie_elliptique };

// Draw lines, or flood-fill at each point: the area of one colour, or up to the pen colour.
enum class DessinPeinture { aucun = -1, dessiner, peindre_tant_que, peindre_jusqua };

// Where the pen colour and the paint colour come from after each stroke.
enum class SourceCouleur { aucun = -1, aleatoire, choisie };

// The kind of random colour drawn.
enum class TypeCouleur { aucun = -1, normale, vive, degrade, gris };

}  // namespace velimo
