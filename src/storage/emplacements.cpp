// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/emplacements.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>

namespace velimo {

namespace {

bool repertoire_ecrivable(const std::string& chemin) {
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode) &&
           ::access(chemin.c_str(), W_OK | X_OK) == 0;
}

std::string avec_separateur(std::string chemin) {
    if (chemin.empty() || chemin.back() != '/') chemin += '/';
    return chemin;
}

std::string maison() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/";
}

// The directory and the missing ones above it, each made with this mode.
void cree_repertoires(const std::string& chemin, mode_t mode) {
    std::string partiel;
    for (std::size_t i = 1; i <= chemin.size(); ++i) {
        if (i == chemin.size() || chemin[i] == '/') {
            partiel = chemin.substr(0, i);
            if (!partiel.empty()) ::mkdir(partiel.c_str(), mode);
        }
    }
}

// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::string etat_utilisateur() {
    const char* x = std::getenv("XDG_STATE_HOME");
    if (x && x[0] == '/') return x;
    return maison() + "/.local/state";
}

}  // namespace

Emplacements choisit_emplacements(const std::string& repertoire_programme) {
    if (repertoire_ecrivable(repertoire_programme))
        return {repertoire_programme, repertoire_programme + "velimo.prm", repertoire_programme};
    Emplacements e;
    e.historique = avec_separateur(etat_utilisateur() + "/velimo");
    const std::string configuration =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    const std::string reglages = avec_separateur(
        (configuration.empty() ? maison() + "/.config" : configuration) + "/velimo");
    e.parametres = reglages + "velimo.prm";
    cree_repertoires(e.historique, 0700);
    cree_repertoires(reglages, 0700);
    // The pictures directory of xdg-user-dirs, where it exists, else the home directory.
    const QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    e.images = avec_separateur(!images.isEmpty() && QDir(images).exists() ? images.toStdString()
                                                                          : maison());
    return e;
}

}  // namespace velimo
