// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/parametres.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/couleur.h"
#include "engine/erreur.h"
#include "engine/nombres.h"
#include "storage/fichier_atomique.h"

namespace velimo {

namespace {

bool utf8_valide(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int suite;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            suite = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            suite = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            suite = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + suite >= n) return false;
        for (int k = 1; k <= suite; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((suite == 2 && cp < 0x800) || (suite == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += suite + 1;
    }
    return true;
}

void ajoute_utf8(std::string& r, std::uint32_t cp) {
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 between 0x80 and 0x9F; the five unassigned codes keep their C1 value.
constexpr std::array<std::uint16_t, 32> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Enough for any settings file a person writes.
constexpr std::size_t kTailleMaximale = std::size_t(64) << 20;

// Up to `maximum` lines of the bytes, as they are; a line ends at LF, a CR before it is
// dropped.
std::vector<std::string> decoupe_lignes(const std::vector<char>& octets, int maximum) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (static_cast<int>(lignes.size()) < maximum && debut < octets.size()) {
        std::size_t fin = debut;
        while (fin < octets.size() && octets[fin] != '\n') ++fin;
        std::string l(octets.data() + debut, fin - debut);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lignes.push_back(std::move(l));
        debut = fin + 1;
    }
    return lignes;
}

// The first `maximum` lines of the file as they are in it, bytes unchanged; none when the file
// is missing, unreadable or not a regular file (which is never opened).
std::vector<std::string> lit_lignes(const std::string& chemin, int maximum,
                                    Lecture* lecture = nullptr) {
    std::vector<char> octets;
    const Lecture l = lit_fichier(chemin, octets, kTailleMaximale);
    if (lecture) *lecture = l;
    if (l != Lecture::lu) return {};
    return decoupe_lignes(octets, maximum);
}

}  // namespace

std::string ligne_en_utf8(const std::string& octets) {
    if (utf8_valide(octets)) return octets;
    std::string r;
    r.reserve(octets.size() * 2);
    for (char ch : octets) {
        const unsigned char c = static_cast<unsigned char>(ch);
        ajoute_utf8(r, c >= 0x80 && c < 0xA0 ? kCp1252[c - 0x80] : c);
    }
    return r;
}

std::string lire_ligne(const std::string& chemin, int n) {
    if (n < 1) return "";
    const auto lignes = lit_lignes(chemin, n);
    return static_cast<int>(lignes.size()) >= n ? ligne_en_utf8(lignes[n - 1]) : std::string();
}

std::string lire_parametre(const std::string& chemin, int n, const std::string& defaut) {
    const std::string l = lire_ligne(chemin, n);
    return l.empty() ? defaut : l;
}

std::string bool_vers_texte(bool b) {
    return b ? "true" : "false";
}

bool texte_vers_bool(const std::string& t) {
    return t == "true";
}

Parametres::Parametres(Controles controles, Platform& plateforme)
    : c_(controles), plateforme_(plateforme) {}

void Parametres::ecrit(const std::string& valeur, const std::string& chemin, int n) {
    if (n > max_parametre) {
        plateforme_.message(" max_parametre = " + en_texte(max_parametre) + "\n" +
                            " augmenter ce nombre dans le source...");
        return;
    }
    if (n < 1) return;
    // A value that would read back as another (a line feed in it, a CR at its end, as a
    // directory's name may have) leaves its line as the file has it.
    if (valeur.find('\n') != std::string::npos || (!valeur.empty() && valeur.back() == '\r'))
        return;
    // The other lines go back as they were, byte for byte.
    std::vector<std::string> table = lit_lignes(chemin, max_parametre);
    table.resize(max_parametre);
    table[n - 1] = valeur;
    std::string contenu;
    for (const std::string& l : table) contenu += l + "\r\n";
    // A file that cannot be written is left as it was, silently.
    ecrit_fichier_atomique(chemin, contenu.data(), contenu.size(), true);
}

void Parametres::sauve() {
    const std::string& f = chemin();
    ecrit(c_.epaisseur.texte(), f, 1);
    ecrit(en_texte(c_.trace.index()), f, 2);
    ecrit(en_texte(c_.symetrie.index()), f, 3);
    ecrit(bool_vers_texte(c_.masquage_auto.cochee()), f, 4);
    ecrit(en_texte(static_cast<std::int32_t>(c_.panneau_outils.couleur())), f, 5);
    ecrit(c_.repertoire_images.libelle(), f, 6);
    ecrit(c_.nom_generique.texte(), f, 7);
}

void Parametres::charge() {
    Lecture lecture;
    const std::vector<std::string> lignes = lit_lignes(chemin(), 7, &lecture);
    // A named pipe or a device there is never opened: said once, and the defaults apply.
    if (lecture == Lecture::non_ordinaire)
        plateforme_.message(erreur_non_ordinaire(chemin()).texte());
    auto parametre = [&](int n, const std::string& defaut) {
        const std::string l =
            static_cast<int>(lignes.size()) >= n ? ligne_en_utf8(lignes[n - 1]) : std::string();
        return l.empty() ? defaut : l;
    };
    // The picture directory is a path: its bytes as they are, whatever their encoding.
    auto chemin = [&](int n, const std::string& defaut) {
        const std::string l = static_cast<int>(lignes.size()) >= n ? lignes[n - 1] : std::string();
        return l.empty() ? defaut : l;
    };
    c_.epaisseur.set_texte(parametre(1, "10"));
    c_.trace.set_index(lit_entier(parametre(2, "0")));
    c_.symetrie.set_index(lit_entier(parametre(3, "0")));
    c_.masquage_auto.set_cochee(texte_vers_bool(parametre(4, "0")));
    c_.panneau_outils.set_couleur(static_cast<Couleur>(lit_entier(parametre(5, "4227327"))));
    c_.repertoire_images.set_libelle(chemin(6, repertoire_images));
    c_.nom_generique.set_texte(parametre(7, "image.bmp"));
}

}  // namespace velimo
