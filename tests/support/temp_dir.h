// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary directory, removed with everything in it at the end of the test.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace velimo::test {

class TempDir {
public:
    TempDir() {
        std::string model = (std::filesystem::temp_directory_path() / "velimo-XXXXXX").string();
        path_ = ::mkdtemp(model.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending with "/".
    std::string path() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return path() + name; }

private:
    std::string path_;
};

inline std::string contents(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// The names in the directory, sorted, so that a temporary left behind shows.
inline std::vector<std::string> names(const std::string& directory) {
    std::vector<std::string> r;
    for (const auto& f : std::filesystem::directory_iterator(directory))
        r.push_back(f.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// A file's permission bits (0 when it cannot be read).
inline unsigned mode_of(const std::string& path) {
    struct stat state {};
    if (::stat(path.c_str(), &state) != 0) return 0;
    return state.st_mode & 07777;
}

}  // namespace velimo::test
