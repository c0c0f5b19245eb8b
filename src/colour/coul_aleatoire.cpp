// Random colours by colour type: "normale", "vive", "dégradé" below an origin colour, "gris".
#include "engine/editeur.h"
#include "engine/hasard.h"

namespace velimo {

TColor Editeur::coul_aleatoire() {
    switch (RadioGroup_coul_type.item_index()) {
        case 1: {  // "vive": one or two bright channels, the others dark
            static constexpr bool brillant[6][3] = {{true, false, false}, {false, true, false},
                                                    {false, false, true}, {true, true, false},
                                                    {false, true, true},  {true, false, true}};
            const int famille = Random(6);
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = brillant[famille][k] ? 128 + Random(127) : Random(128);
            return RGB(c[0], c[1], c[2]);
        }
        case 2: {  // "dégradé": each channel strictly below the origin's
            const TColor o = Panel10.colour();
            const int r = Random(GetRValue(o));
            const int g = Random(GetGValue(o));
            const int b = Random(GetBValue(o));
            return RGB(r, g, b);
        }
        case 3: {  // "gris"
            const int v = Random(255);
            return RGB(v, v, v);
        }
        default: {  // "normale"
            const int r = Random(255);
            const int g = Random(255);
            const int b = Random(255);
            return RGB(r, g, b);
        }
    }
}

void Editeur::Panel10Click() {
    if (const auto c = choisit_couleur()) Panel10.set_colour(*c);
}

}  // namespace velimo
