// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary directory, removed with everything in it at the end of the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace velimo::test {

class RepertoireTemporaire {
public:
    RepertoireTemporaire() {
        std::string modele = (std::filesystem::temp_directory_path() / "velimo-XXXXXX").string();
        chemin_ = ::mkdtemp(modele.data());
    }
    ~RepertoireTemporaire() {
        std::error_code ec;
        std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(chemin_, ec);
    }
    RepertoireTemporaire(const RepertoireTemporaire&) = delete;
    RepertoireTemporaire& operator=(const RepertoireTemporaire&) = delete;

    // The directory, ending with "/".
    std::string chemin() const { return chemin_ + "/"; }
    std::string fichier(const std::string& nom) const { return chemin() + nom; }

private:
    std::string chemin_;
};

inline std::string contenu(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void ecrit(const std::string& chemin, const std::string& octets) {
    std::ofstream f(chemin, std::ios::binary);
    f << octets;
}

// A file's permission bits (0 when it cannot be read).
inline unsigned mode_de(const std::string& chemin) {
    struct stat etat {};
    if (::stat(chemin.c_str(), &etat) != 0) return 0;
    return etat.st_mode & 07777;
}

}  // namespace velimo::test
