// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/locations.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "storage/atomic_file.h"
#include "storage/own_file.h"

#ifndef VELIMO_INSTALLED_MARK
#define VELIMO_INSTALLED_MARK "../share/velimo/installed"
#endif

namespace velimo {

const char* const kInstalledMark = VELIMO_INSTALLED_MARK;

namespace {

// The program's files in its files directory.
constexpr const char* kProgramFiles[] = {
    "velimo.lock", "journal",  "velimo.prm", "velimo.window", "~100.bmp", "~101.bmp", "~102.bmp",
    "~103.bmp",    "~104.bmp", "~105.bmp",   "~106.bmp",      "~107.bmp", "~108.bmp", "~109.bmp"};

// A password or group database entry, its buffer grown until it fits.
template <typename Entry, typename Key, typename Lookup>
bool database_entry(Lookup lookup, Key key, Entry& entry, std::vector<char>& buffer) {
    buffer.resize(16384);
    Entry* result = nullptr;
    int error;
    while ((error = lookup(key, &entry, buffer.data(), buffer.size(), &result)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return error == 0 && result != nullptr;
}

// The user's private group: named after them, their own group, with no other member. Where
// users have one, the usual umask (002) lets the group write what they make.
bool private_group(gid_t group) {
    passwd user{};
    struct group g {};
    std::vector<char> user_buffer, group_buffer;
    if (!database_entry(::getpwuid_r, ::geteuid(), user, user_buffer) ||
        !database_entry(::getgrgid_r, group, g, group_buffer))
        return false;
    if (user.pw_gid != group || !user.pw_name || !g.gr_name ||
        std::string(user.pw_name) != g.gr_name)
        return false;
    for (char** member = g.gr_mem; member && *member; ++member)
        if (std::string(*member) != user.pw_name) return false;
    return true;
}

bool writable_directory(const std::string& path) {
    struct stat state {};
    return ::stat(path.c_str(), &state) == 0 && S_ISDIR(state.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool is_directory(const std::string& path) {
    struct stat state {};
    return ::stat(path.c_str(), &state) == 0 && S_ISDIR(state.st_mode);
}

std::string with_separator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The home directory to put "/…" after: without its final separators ("" for "/").
std::string home_to_join() {
    std::string m = home_directory();
    while (!m.empty() && m.back() == '/') m.pop_back();
    return m;
}

// An XDG base directory: the variable when it holds an absolute path (relative values are
// ignored, as the XDG rules say), else its default under the home directory.
std::string xdg_directory(const char* variable, const char* under_home) {
    const char* x = std::getenv(variable);
    if (x && x[0] == '/') return x;
    return home_to_join() + under_home;
}

// XDG_PICTURES_DIR of xdg-user-dirs' file: "$HOME/…" or an absolute path, in double quotes
// with backslash escapes. Empty when the file does not say.
std::string user_pictures_directory(const std::string& configuration) {
    std::vector<char> bytes;
    if (read_file(configuration + "/user-dirs.dirs", bytes, 1 << 16) != ReadResult::read) return {};
    const std::string text(bytes.begin(), bytes.end());
    const std::string key_text = "XDG_PICTURES_DIR=";
    std::string found_directory;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t i = text.find_first_not_of(" \t", start);
        if (i != std::string::npos && i < end && text.compare(i, key_text.size(), key_text) == 0) {
            i += key_text.size();
            std::string value;
            if (i < end && text[i] == '"') {
                for (++i; i < end && text[i] != '"'; ++i) {
                    if (text[i] == '\\' && i + 1 < end) ++i;
                    value += text[i];
                }
            } else {
                value = text.substr(i, end - i);
            }
            found_directory = value;  // the last one counts, as for the shell
        }
        start = end + 1;
    }
    if (found_directory.compare(0, 5, "$HOME") == 0 &&
        (found_directory.size() == 5 || found_directory[5] == '/'))
        return home_to_join() + found_directory.substr(5);
    return !found_directory.empty() && found_directory[0] == '/' ? found_directory : std::string();
}

}  // namespace

std::string home_directory() {
    const char* h = std::getenv("HOME");
    if (h && *h) return h;
    // No HOME: the user's entry in the password database.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd return_key{};
    passwd* result = nullptr;
    while (::getpwuid_r(::getuid(), &return_key, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (result && result->pw_dir && result->pw_dir[0] == '/') return result->pw_dir;
    return "/";
}

std::string executable_directory_path() {
    std::vector<char> path(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    const std::string executable(path.data(), static_cast<std::size_t>(n));
    const std::size_t sep = executable.find_last_of('/');
    return sep == std::string::npos ? std::string() : executable.substr(0, sep + 1);
}

bool make_directory(const std::string& path, mode_t mode) {
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), mode);
    return writable_directory(path);
}

bool others_may_write(const std::string& directory) {
    struct stat state {};
    if (::stat(directory.c_str(), &state) != 0 || state.st_uid != ::geteuid()) return true;
    if (state.st_mode & S_IWOTH) return true;
    if (!(state.st_mode & S_IWGRP)) return false;
    // With an access list, the group's bits are its mask: a user or group it names may write.
    if (::getxattr(directory.c_str(), "system.posix_acl_access", nullptr, 0) >= 0) return true;
    return !private_group(state.st_gid);
}

Locations choose_locations(const std::string& program_directory) {
    // An installed copy never writes beside itself, even where it could (root runs it).
    const bool installed = ::access((program_directory + kInstalledMark).c_str(), F_OK) == 0;
    Locations e;
    if (!installed && writable_directory(program_directory)) {
        // Beside the program only where no one else may put files under the program's names.
        if (others_may_write(program_directory)) {
            e.refusal = Locations::Refusal::shared_directory;
            e.refused = program_directory;
        }
        for (const char* name : kProgramFiles)
            if (e.refusal == Locations::Refusal::none &&
                name_holder(program_directory + name) == NameHolder::other) {
                e.refusal = Locations::Refusal::not_own_file;
                e.refused = program_directory + name;
            }
        if (e.refusal == Locations::Refusal::none) {
            e.history = e.images = program_directory;
            e.settings = program_directory + "velimo.prm";
            return e;
        }
    }
    e.history = with_separator(xdg_directory("XDG_STATE_HOME", "/.local/state") + "/velimo");
    const std::string configuration = xdg_directory("XDG_CONFIG_HOME", "/.config");
    const std::string settings = with_separator(configuration + "/velimo");
    e.settings = settings + "velimo.prm";
    make_directory(e.history, 0700);
    make_directory(settings, 0700);
    // The pictures directory of xdg-user-dirs where it exists, else ~/Pictures, else the
    // home directory.
    std::string images = user_pictures_directory(configuration);
    if (images.empty() || !is_directory(images)) images = home_to_join() + "/Pictures";
    e.images = with_separator(is_directory(images) ? images : home_directory());
    return e;
}

}  // namespace velimo
