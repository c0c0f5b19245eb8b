#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/images.h"
#include "support/suites.h"

namespace velimo {
namespace {

using test::donnees;
using test::ecart;
using test::ouvre;

// The reference decodes made by tests/data/pngsuite/references.py with an independent decoder:
// a gzip of binary PPM pictures, each after a comment naming its file.
std::map<std::string, Picture> references(const std::string& nom) {
    std::string texte;
    gzFile f = gzopen(donnees("pngsuite/" + nom).c_str(), "rb");
    if (!f) return {};
    char bloc[1 << 16];
    for (int n; (n = gzread(f, bloc, sizeof bloc)) > 0;) texte.append(bloc, std::size_t(n));
    gzclose(f);
    std::map<std::string, Picture> images;
    std::size_t i = 0;
    auto ligne = [&] {
        const std::size_t fin = texte.find('\n', i);
        std::string l = texte.substr(i, fin - i);
        i = fin + 1;
        return l;
    };
    while (i < texte.size()) {
        if (ligne() != "P6") return {};
        const std::string fichier = ligne().substr(2);
        int w = 0, h = 0;
        std::sscanf(ligne().c_str(), "%d %d", &w, &h);
        ligne();  // 255
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, i += 3)
                p.ligne(y)[x] = 0xFF000000u | std::uint32_t(std::uint8_t(texte[i])) << 16 |
                                std::uint32_t(std::uint8_t(texte[i + 1])) << 8 |
                                std::uint8_t(texte[i + 2]);
        images.emplace(fichier, std::move(p));
    }
    return images;
}

TEST(PngSuite, EveryValidFileEqualsTheIndependentDecodeAndEveryCorruptOneIsRefused) {
    const auto noms = test::fichiers("pngsuite/png");
    ASSERT_EQ(noms.size(), 175u);
    // Over black, as the issue compares, and over white, so that a transparent pixel cannot
    // pass for a black one.
    for (const auto& [fond, fichier] : {std::pair{couleurs::noir, "references-noir.ppm.gz"},
                                        std::pair{couleurs::blanc, "references-blanc.ppm.gz"}}) {
        const auto attendues = references(fichier);
        int valides = 0;
        for (const auto& nom : noms) {
            const auto lu = ouvre(donnees("pngsuite/png/" + nom), fond);
            if (nom[0] == 'x') {
                EXPECT_EQ(lu.message, "Image PNG incorrecte") << nom;
                continue;
            }
            ++valides;
            const auto a = attendues.find(nom);
            ASSERT_NE(a, attendues.end()) << nom;
            EXPECT_EQ(lu.message, "") << nom;
            EXPECT_EQ(ecart(lu.image, a->second), "") << nom << " over " << std::hex << fond;
        }
        EXPECT_EQ(valides, int(attendues.size()));
    }
}

}  // namespace
}  // namespace velimo
