// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per files directory: a kernel lock (flock) on "velimo.lock" in the
// directory that holds the history ring. The kernel lets go of it when the program ends,
// however it ends, so a program that crashed never blocks the next start.
#pragma once

#include <string>

namespace velimo {

class Verrou {
public:
    enum class Etat {
        pris,       // this program holds the lock
        occupe,     // another program holds it
        impossible  // no lock file can be made or opened there: the program runs without
    };
    // Tries once to take the lock of the directory (ending with "/").
    explicit Verrou(const std::string& repertoire);
    ~Verrou();
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

    Etat etat() const { return etat_; }
    // Names the lock whatever path leads to the directory (its file's device and inode):
    // both programs find the same text. Empty when there is no lock file.
    const std::string& identite() const { return identite_; }

private:
    int fd_ = -1;
    Etat etat_ = Etat::impossible;
    std::string identite_;
};

}  // namespace velimo
