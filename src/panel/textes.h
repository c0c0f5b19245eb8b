// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the window's design: the pen-mode list and the help text.
#pragma once

#include <array>
#include <string_view>

#include "engine/pen_mode.h"

namespace velimo {

// Holds French display texts as compile-time tables: the lines of the pen-mode list, each paired
// with its mode, and the lines of the help. A position in the list leads to a mode through the row
// at that index, so index 0 gives PenMode::copy and index 5 gives PenMode::black. Both arrays
// state their size, and a row removed without lowering it still compiles, leaving an empty entry
// at the end. The help is already cut into display lines, so a long sentence runs over several
// entries and an empty entry is a blank line.
struct LigneListeModes {
    // The leading number is part of the text and is one more than the row's index, so moving a row
    // means renumbering it. Spaces pad number and name to 17 characters, which makes the
    // descriptions line up in a fixed-width font. The view points to a string literal, which lives
    // as long as the program.
    std::string_view texte;
    // Read from the row and not worked out from its position, so text and mode must move together.
    PenMode mode;
};

// The lines of the pen-mode list, in order, with the pen mode each stands for.
inline constexpr std::array<LigneListeModes, 16> lignes_liste_modes{{
    {" 1 pmCopy        La couleur du crayon, spécifiée par la propriété Color", PenMode::copy},
    {" 2 pmMerge       Combinaison de la couleur du crayon et de la couleur d'arrière-plan du "
     "canevas",
     PenMode::merge},
    {" 3 pmMask        Combinaison des couleurs communes au crayon et à l'arrière-plan du canevas",
     PenMode::mask},
    {" 4 pmMergeNotPen Combinaison de la couleur d'arrière-plan du canevas et de l'inverse de la "
     "couleur du crayon",
     PenMode::merge_not_pen},
    {" 5 pmXor         Combinaison des couleurs appartenant soit au crayon, soit à l'arrière-plan "
     "du canevas, mais pas aux deux",
     PenMode::xor_pen},
    {" 6 pmBlack       Toujours noir", PenMode::black},
    {" 7 pmWhite       Toujours blanc", PenMode::white},
    {" 8 pmNop         Non modifié", PenMode::nop},
    {" 9 pmNot         Inverse de la couleur d'arrière-plan du canevas", PenMode::invert},
    {"10 pmNotCopy     L'inverse de la couleur du crayon", PenMode::not_copy},
    {"11 pmMergePenNot Combinaison de la couleur du crayon et de l'inverse de la couleur de "
     "l'arrière-plan du canevas",
     PenMode::merge_pen_not},
    {"12 pmMaskPenNot  Combinaison des couleurs communes au crayon et à l'inverse de "
     "l'arrière-plan du canevas",
     PenMode::mask_pen_not},
    {"13 pmMaskNotPen  Combinaison des couleurs communes à l'arrière-plan du canevas et l'inverse "
     "de la couleur du crayon",
     PenMode::mask_not_pen},
    {"14 pmNotMerge    Inverse de pmMerge: combinaison de la couleur du crayon et de la couleur "
     "d'arrière-plan du canevas",
     PenMode::not_merge},
    {"15 pmNotMask     Inverse de pmMask: combinaison des couleurs communes au crayon et à "
     "l'arrière-plan du canevas",
     PenMode::not_mask},
    {"16 pmNotXor      Inverse de pmXor: combinaison des couleurs appartenant soit au crayon, soit "
     "à l'arrière-plan du canevas, mais pas aux deux}",
     PenMode::not_xor_pen},
}};

// The 23 lines of the help panel's text.
inline constexpr std::array<std::string_view, 23> lignes_aide{{
    "  Echap ou F1=> sortie",
    "",
    "Espace ou Clik droit : cacher ou montrer la barre d'outils",
    "",
    "E : effacer",
    "",
    "P : peindre tant que le fond est de la même couleur à l'endroit du prochain",
    "     clik gauche.",
    "",
    "K : Tout peindre de façon aléatoire",
    "M:  musique  (10..40 sons aléatoires) ",
    "",
    "C : nouveau centre de la nouvelle rosace",
    "",
    "F8, F9,flèche gauche, flèche droite :  annulation,  modification précédente ou ",
    "suivante ( Ctrl+Z, Ctrl+Maj+Z)",
    "",
    "F12 ou Echap : sortie demandée",
    "",
    "Si le menu est invisible :",
    "  1234567890 qsdfgh pour choisir parmi les 16 types de coloriage",
    "  w,W  => taille crayon + 4",
    "  x,X   => taille crayon - 4",
}};

}  // namespace velimo
