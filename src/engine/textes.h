// Texts of the window's design: the pen-mode list and the help text.
#pragma once

#include <array>
#include <string_view>

#include "engine/pen_mode.h"

namespace velimo {

struct ModeListe {
    std::string_view texte;
    TPenMode mode;
};

// The items of ComboBox1, in order, with the pen mode each stands for.
inline constexpr std::array<ModeListe, 16> modes_liste{{
    {" 1 pmCopy        La couleur du crayon, spécifiée par la propriété Color", pmCopy},
    {" 2 pmMerge       Combinaison de la couleur du crayon et de la couleur d'arrière-plan du "
     "canevas",
     pmMerge},
    {" 3 pmMask        Combinaison des couleurs communes au crayon et à l'arrière-plan du canevas",
     pmMask},
    {" 4 pmMergeNotPen Combinaison de la couleur d'arrière-plan du canevas et de l'inverse de la "
     "couleur du crayon",
     pmMergeNotPen},
    {" 5 pmXor         Combinaison des couleurs appartenant soit au crayon, soit à l'arrière-plan "
     "du canevas, mais pas aux deux",
     pmXor},
    {" 6 pmBlack       Toujours noir", pmBlack},
    {" 7 pmWhite       Toujours blanc", pmWhite},
    {" 8 pmNop         Non modifié", pmNop},
    {" 9 pmNot         Inverse de la couleur d'arrière-plan du canevas", pmNot},
    {"10 pmNotCopy     L'inverse de la couleur du crayon", pmNotCopy},
    {"11 pmMergePenNot Combinaison de la couleur du crayon et de l'inverse de la couleur de "
     "l'arrière-plan du canevas",
     pmMergePenNot},
    {"12 pmMaskPenNot  Combinaison des couleurs communes au crayon et à l'inverse de "
     "l'arrière-plan du canevas",
     pmMaskPenNot},
    {"13 pmMaskNotPen  Combinaison des couleurs communes à l'arrière-plan du canevas et l'inverse "
     "de la couleur du crayon",
     pmMaskNotPen},
    {"14 pmNotMerge    Inverse de pmMerge: combinaison de la couleur du crayon et de la couleur "
     "d'arrière-plan du canevas",
     pmNotMerge},
    {"15 pmNotMask     Inverse de pmMask: combinaison des couleurs communes au crayon et à "
     "l'arrière-plan du canevas",
     pmNotMask},
    {"16 pmNotXor      Inverse de pmXor: combinaison des couleurs appartenant soit au crayon, soit "
     "à l'arrière-plan du canevas, mais pas aux deux}",
     pmNotXor},
}};

// The 23 lines of the help panel's text.
inline constexpr std::array<std::string_view, 23> texte_aide{{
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
    "  w,W  => taille crayon - 1",
    "  x,X   => taille crayon + 1",
}};

}  // namespace velimo
