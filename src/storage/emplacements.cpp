// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/emplacements.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "storage/fichier_atomique.h"

#ifndef VELIMO_MARQUE_INSTALLATION
#define VELIMO_MARQUE_INSTALLATION "../share/velimo/installed"
#endif

namespace velimo {

const char* const kMarqueInstallation = VELIMO_MARQUE_INSTALLATION;

namespace {

bool repertoire_ecrivable(const std::string& chemin) {
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode) &&
           ::access(chemin.c_str(), W_OK | X_OK) == 0;
}

bool est_repertoire(const std::string& chemin) {
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

std::string avec_separateur(std::string chemin) {
    if (chemin.empty() || chemin.back() != '/') chemin += '/';
    return chemin;
}

// The home directory to put "/…" after: without its final separators ("" for "/").
std::string maison_a_joindre() {
    std::string m = repertoire_maison();
    while (!m.empty() && m.back() == '/') m.pop_back();
    return m;
}

// An XDG base directory: the variable when it holds an absolute path (relative values are
// ignored, as the XDG rules say), else its default under the home directory.
std::string repertoire_xdg(const char* variable, const char* sous_maison) {
    const char* x = std::getenv(variable);
    if (x && x[0] == '/') return x;
    return maison_a_joindre() + sous_maison;
}

// XDG_PICTURES_DIR of xdg-user-dirs' file: "$HOME/…" or an absolute path, in double quotes
// with backslash escapes. Empty when the file does not say.
std::string dossier_images_utilisateur(const std::string& configuration) {
    std::vector<char> octets;
    if (lit_fichier(configuration + "/user-dirs.dirs", octets, 1 << 16) != Lecture::lu) return {};
    const std::string texte(octets.begin(), octets.end());
    const std::string cle = "XDG_PICTURES_DIR=";
    std::string trouve;
    for (std::size_t debut = 0; debut < texte.size();) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::size_t i = texte.find_first_not_of(" \t", debut);
        if (i != std::string::npos && i < fin && texte.compare(i, cle.size(), cle) == 0) {
            i += cle.size();
            std::string valeur;
            if (i < fin && texte[i] == '"') {
                for (++i; i < fin && texte[i] != '"'; ++i) {
                    if (texte[i] == '\\' && i + 1 < fin) ++i;
                    valeur += texte[i];
                }
            } else {
                valeur = texte.substr(i, fin - i);
            }
            trouve = valeur;  // the last one counts, as for the shell
        }
        debut = fin + 1;
    }
    if (trouve.compare(0, 5, "$HOME") == 0 && (trouve.size() == 5 || trouve[5] == '/'))
        return maison_a_joindre() + trouve.substr(5);
    return !trouve.empty() && trouve[0] == '/' ? trouve : std::string();
}

}  // namespace

std::string repertoire_maison() {
    const char* h = std::getenv("HOME");
    if (h && *h) return h;
    // No HOME: the user's entry in the password database.
    long taille = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> tampon(taille > 0 ? static_cast<std::size_t>(taille) : 16384);
    passwd entree{};
    passwd* resultat = nullptr;
    while (::getpwuid_r(::getuid(), &entree, tampon.data(), tampon.size(), &resultat) == ERANGE &&
           tampon.size() < (1u << 20))
        tampon.resize(tampon.size() * 2);
    if (resultat && resultat->pw_dir && resultat->pw_dir[0] == '/') return resultat->pw_dir;
    return "/";
}

std::string repertoire_executable() {
    std::vector<char> chemin(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", chemin.data(), chemin.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= chemin.size()) return {};
    const std::string executable(chemin.data(), static_cast<std::size_t>(n));
    const std::size_t sep = executable.find_last_of('/');
    return sep == std::string::npos ? std::string() : executable.substr(0, sep + 1);
}

bool cree_repertoire(const std::string& chemin, mode_t mode) {
    for (std::size_t i = 1; i <= chemin.size(); ++i)
        if (i == chemin.size() || chemin[i] == '/') ::mkdir(chemin.substr(0, i).c_str(), mode);
    return repertoire_ecrivable(chemin);
}

Emplacements choisit_emplacements(const std::string& repertoire_programme) {
    // An installed copy never writes beside itself, even where it could (root runs it).
    const bool installe = ::access((repertoire_programme + kMarqueInstallation).c_str(), F_OK) == 0;
    if (!installe && repertoire_ecrivable(repertoire_programme))
        return {repertoire_programme, repertoire_programme + "velimo.prm", repertoire_programme};
    Emplacements e;
    e.historique = avec_separateur(repertoire_xdg("XDG_STATE_HOME", "/.local/state") + "/velimo");
    const std::string configuration = repertoire_xdg("XDG_CONFIG_HOME", "/.config");
    const std::string reglages = avec_separateur(configuration + "/velimo");
    e.parametres = reglages + "velimo.prm";
    cree_repertoire(e.historique, 0700);
    cree_repertoire(reglages, 0700);
    // The pictures directory of xdg-user-dirs where it exists, else ~/Pictures, else the
    // home directory.
    std::string images = dossier_images_utilisateur(configuration);
    if (images.empty() || !est_repertoire(images)) images = maison_a_joindre() + "/Pictures";
    e.images = avec_separateur(est_repertoire(images) ? images : repertoire_maison());
    return e;
}

}  // namespace velimo
