// SPDX-License-Identifier: GPL-3.0-or-later
// The picture conformance suites kept in tests/data (bmpsuite and PngSuite), read as "Ouvrir"
// reads a picture.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "engine/picture.h"
#include "storage/images.h"

namespace velimo::test {

inline std::string donnees(const std::string& nom) {
    return std::string(VELIMO_DONNEES_TESTS) + "/" + nom;
}

// The files of a folder of the test data, sorted by name.
inline std::vector<std::string> fichiers(const std::string& dossier) {
    std::vector<std::string> noms;
    for (const auto& f : std::filesystem::directory_iterator(donnees(dossier)))
        noms.push_back(f.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// What opening a file gives: its picture, or the message.
struct Ouverture {
    Picture image;
    std::string message;  // empty when it opened
};

inline Ouverture ouvre(const std::string& chemin, Couleur fond, Cadre cadre = {}) {
    try {
        return {lit_image(chemin, fond, cadre), {}};
    } catch (const Erreur& e) {
        return {{}, e.texte()};
    }
}

inline bool proches(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int k = 0; k < 24; k += 8)
        if (std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)) > tolerance) return false;
    return true;
}

// The first pixel where two pictures differ by more than `tolerance` in a channel, as text,
// or "" when there is none.
inline std::string ecart(const Picture& obtenue, const Picture& attendue, int tolerance = 0) {
    if (obtenue.width() != attendue.width() || obtenue.height() != attendue.height())
        return "size " + std::to_string(obtenue.width()) + "x" + std::to_string(obtenue.height()) +
               " instead of " + std::to_string(attendue.width()) + "x" +
               std::to_string(attendue.height());
    int n = 0;
    std::string premier;
    for (int y = 0; y < obtenue.height(); ++y)
        for (int x = 0; x < obtenue.width(); ++x)
            if (!proches(obtenue.ligne(y)[x], attendue.ligne(y)[x], tolerance) && n++ == 0) {
                char t[96];
                std::snprintf(t, sizeof t, "(%d, %d): %06X instead of %06X", x, y,
                              obtenue.ligne(y)[x] & 0xFFFFFFu, attendue.ligne(y)[x] & 0xFFFFFFu);
                premier = t;
            }
    return n ? std::to_string(n) + " pixels differ, first " + premier : "";
}

}  // namespace velimo::test
