// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/configuration.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "base/text.h"
#include "storage/atomic_file.h"

namespace velimo {

namespace {

// A configuration file is a few lines; a larger one is not one.
constexpr std::size_t kLargestFile = 64 * 1024;
constexpr int kLongestPrintDelay = 24 * 60 * 60;

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string variable(const Environment& environment, const char* name) {
    const char* v = environment(name);
    return v ? std::string(v) : std::string();
}

bool known_key(std::string_view key) {
    return std::find(configuration_keys.begin(), configuration_keys.end(), key) !=
           configuration_keys.end();
}

std::optional<bool> yes_no(std::string_view value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

// Where a value came from, for the reports: "FILE:LINE" or "--key".
struct Place {
    std::string text;
};

class Reader {
public:
    Reader(const std::string& login, std::span<const std::string_view> languages)
        : login_(login), languages_(languages) {}

    Configuration configuration;

    // One `key = value`, or its report.
    void set(const std::string& key, std::string_view value, const Place& where, bool system) {
        if (!known_key(key)) {
            report(fill(translate("%1: unknown key '%2', ignored"), {where.text, key}));
            return;
        }
        if (!system && locked_.contains(key)) {
            if (reported_locked_.insert(where.text.substr(0, where.text.find(':')) + key).second)
                report(fill(translate("%1: '%2' is locked by the system's configuration, "
                                      "ignored"),
                            {where.text, key}));
            return;
        }
        if (!apply(key, value))
            report(fill(translate("%1: '%2' is not a value for '%3', ignored"),
                        {where.text, value, key}));
    }

    void read_file(const std::string& path, bool system) {
        if (path.empty()) return;
        std::vector<char> bytes;
        switch (velimo::read_file(path, bytes, kLargestFile + 1)) {
            case ReadResult::read:
                break;
            case ReadResult::missing:
                return;
            case ReadResult::not_regular:
            case ReadResult::unreadable:
                report(
                    fill(translate("%1: cannot be read as a configuration file, ignored"), {path}));
                return;
        }
        if (bytes.size() > kLargestFile) {
            report(fill(translate("%1: larger than %2 bytes, ignored"),
                        {path, std::to_string(kLargestFile)}));
            return;
        }
        const std::string_view text(bytes.data(), bytes.size());
        std::size_t start = 0;
        for (int number = 1; start < text.size(); ++number) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = trimmed(text.substr(start, end - start));
            start = end + 1;
            if (line.empty() || line.front() == '#') continue;
            const Place where{path + ":" + std::to_string(number)};
            const std::size_t equals = line.find('=');
            const std::string key(equals == std::string_view::npos
                                      ? std::string_view()
                                      : trimmed(line.substr(0, equals)));
            if (key.empty()) {
                report(fill(translate("%1: not a line 'key = value', ignored"), {where.text}));
                continue;
            }
            const std::string_view value = trimmed(line.substr(equals + 1));
            if (key == "locked") {
                if (system)
                    lock(value, where);
                else
                    report(fill(translate("%1: only the system's configuration locks keys, "
                                          "ignored"),
                                {where.text}));
                continue;
            }
            set(key, value, where, system);
        }
    }

    bool locked(const std::string& key) const { return locked_.contains(key); }

private:
    void report(std::string text) { configuration.reports.push_back(std::move(text)); }

    void lock(std::string_view list, const Place& where) {
        while (!list.empty()) {
            const std::size_t comma = std::min(list.find(','), list.size());
            const std::string key(trimmed(list.substr(0, comma)));
            list.remove_prefix(std::min(comma + 1, list.size()));
            if (key.empty()) continue;
            if (known_key(key))
                locked_.insert(key);
            else
                report(fill(translate("%1: unknown key '%2', ignored"), {where.text, key}));
        }
    }

    bool apply(const std::string& key, std::string_view value) {
        Configuration& c = configuration;
        if (value.find('\0') != std::string_view::npos) return false;
        if (key == "window") {
            const auto mode = window_mode_named(value);
            if (mode) c.window = mode;
            return mode.has_value();
        }
        if (key == "quit" || key == "sound" || key == "print") {
            const auto v = yes_no(value);
            if (!v) return false;
            (key == "quit" ? c.quit : key == "sound" ? c.sound : c.print) = *v;
            return true;
        }
        if (key == "print-delay") {
            int seconds = -1;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (error != std::errc() || end != value.data() + value.size() || seconds < 0 ||
                seconds > kLongestPrintDelay)
                return false;
            c.print_delay = seconds;
            return true;
        }
        if (key == "start") {
            if (value != "last" && value != "blank") return false;
            c.start_blank = value == "blank";
            return true;
        }
        if (key == "panel") {
            const auto mode = panel_mode_named(value);
            if (mode) c.panel = *mode;
            return mode.has_value();
        }
        if (key == "language") {
            if (std::find(languages_.begin(), languages_.end(), value) == languages_.end())
                return false;
            c.language = std::string(value);
            return true;
        }
        // pictures: an absolute directory; "%u" the login name, "%%" a "%".
        if (value.empty() || value.front() != '/') return false;
        std::string path;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '%') {
                path += value[i];
            } else if (i + 1 < value.size() && value[i + 1] == 'u') {
                path += login_, ++i;
            } else if (i + 1 < value.size() && value[i + 1] == '%') {
                path += '%', ++i;
            } else {
                return false;
            }
        }
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        c.pictures = path;
        return true;
    }

    std::string login_;
    std::span<const std::string_view> languages_;
    std::set<std::string> locked_;
    // The locked keys already reported, by source.
    std::set<std::string> reported_locked_;
};

// A login name as one part of a path: one that could climb out of the folder is the user's
// number instead.
std::string login_name() {
    const uid_t uid = ::getuid();
    std::string name;
    if (const passwd* p = ::getpwuid(uid)) name = p->pw_name ? p->pw_name : "";
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        name = std::to_string(uid);
    return name;
}

}  // namespace

std::string system_configuration_file(const Environment& environment) {
    std::string list = variable(environment, "XDG_CONFIG_DIRS");
    if (list.empty()) list = "/etc/xdg";
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        const std::string directory(rest.substr(0, colon));
        rest.remove_prefix(std::min(colon + 1, rest.size()));
        // Relative entries are not part of the search path.
        if (directory.empty() || directory.front() != '/') continue;
        const std::string file = directory + "/velimo/velimo.conf";
        if (::access(file.c_str(), F_OK) == 0) return file;
    }
    return {};
}

std::string user_configuration_file(const Environment& environment) {
    const std::string home = variable(environment, "XDG_CONFIG_HOME");
    if (!home.empty() && home.front() == '/') return home + "/velimo/velimo.conf";
    const std::string user_home = variable(environment, "HOME");
    if (user_home.empty() || user_home.front() != '/') return {};
    return user_home + "/.config/velimo/velimo.conf";
}

Configuration read_configuration(const std::string& system_file, const std::string& user_file,
                                 const std::vector<ConfigurationOption>& options,
                                 const std::string& login,
                                 std::span<const std::string_view> languages) {
    Reader r(login, languages);
    r.read_file(system_file, true);
    if (user_file != system_file) r.read_file(user_file, false);
    for (const auto& [key, value] : options) r.set(key, value, Place{"--" + key}, false);
    r.configuration.panel_locked = r.locked("panel");
    return std::move(r.configuration);
}

Configuration read_configuration(const std::vector<ConfigurationOption>& options) {
    return read_configuration(system_configuration_file(process_environment),
                              user_configuration_file(process_environment), options, login_name());
}

}  // namespace velimo
