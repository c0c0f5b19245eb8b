// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "base/language.h"

#ifndef VELIMO_BIN_TO_LOCALE
#define VELIMO_BIN_TO_LOCALE "../share/locale"
#endif

namespace velimo {

namespace {

// A compiled catalogue (the GNU .mo format): its bytes, kept for the whole run since the
// translations handed out point into them.
class Catalogue {
public:
    explicit Catalogue(std::string bytes) : bytes_(std::move(bytes)) { valid_ = check(); }

    const char* find(const char* english) const {
        if (!valid_ || *english == '\0') return nullptr;
        std::size_t low = 0;
        std::size_t high = count_;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const int order = std::strcmp(english, string_at(originals_, middle));
            if (order == 0) {
                const char* translation = string_at(translations_, middle);
                return *translation ? translation : nullptr;
            }
            if (order < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return nullptr;
    }

private:
    std::uint32_t word(std::size_t offset) const {
        std::uint32_t w;
        std::memcpy(&w, bytes_.data() + offset, 4);
        return swapped_ ? __builtin_bswap32(w) : w;
    }

    const char* string_at(std::size_t table, std::size_t index) const {
        return bytes_.data() + word(table + 8 * index + 4);
    }

    // Every table entry inside the file and NUL-terminated, the originals in order.
    bool check() {
        if (bytes_.size() < 28) return false;
        std::uint32_t magic;
        std::memcpy(&magic, bytes_.data(), 4);
        if (magic == 0xde120495u)
            swapped_ = true;
        else if (magic != 0x950412deu)
            return false;
        if ((word(4) >> 16) != 0) return false;  // a major revision this reader does not know
        count_ = word(8);
        originals_ = word(12);
        translations_ = word(16);
        for (const std::size_t table : {originals_, translations_})
            if (table > bytes_.size() || count_ > (bytes_.size() - table) / 8) return false;
        for (std::size_t i = 0; i < count_; ++i) {
            for (const std::size_t table : {originals_, translations_}) {
                const std::size_t length = word(table + 8 * i);
                const std::size_t offset = word(table + 8 * i + 4);
                if (offset > bytes_.size() || length >= bytes_.size() - offset ||
                    bytes_[offset + length] != '\0')
                    return false;
            }
            if (i > 0 && std::strcmp(string_at(originals_, i - 1), string_at(originals_, i)) >= 0)
                return false;
        }
        return true;
    }

    std::string bytes_;
    bool valid_ = false;
    bool swapped_ = false;
    std::size_t count_ = 0;
    std::size_t originals_ = 0;
    std::size_t translations_ = 0;
};

struct State {
    std::mutex mutex;
    bool chosen = false;
    std::string language;
    std::vector<std::string> directories;
    // Each language's catalogue once read (nullptr: none found). Every catalogue read stays:
    // texts handed out before a new choice still point into it.
    std::map<std::string, const Catalogue*, std::less<>> catalogues;
    std::vector<std::unique_ptr<Catalogue>> read;
};

State& state() {
    static State s;
    return s;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void choose(State& s, std::string_view language, const std::vector<std::string>& directories) {
    s.chosen = true;
    s.language = language;
    s.directories = directories;
    s.catalogues.clear();
}

void choose_default(State& s) {
    if (!s.chosen) choose(s, user_language(), catalogue_directories());
}

const Catalogue* catalogue(State& s, std::string_view language) {
    if (const auto found = s.catalogues.find(language); found != s.catalogues.end())
        return found->second;
    const Catalogue* c = nullptr;
    for (const std::string& directory : s.directories) {
        std::string bytes =
            file_bytes(directory + "/" + std::string(language) + "/LC_MESSAGES/velimo.mo");
        if (bytes.empty()) continue;
        s.read.push_back(std::make_unique<Catalogue>(std::move(bytes)));
        c = s.read.back().get();
        break;
    }
    s.catalogues.emplace(std::string(language), c);
    return c;
}

}  // namespace

std::vector<std::string> catalogue_directories() {
    std::array<char, 4096> path{};
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    const std::string executable(path.data(), static_cast<std::size_t>(n));
    const std::string directory = executable.substr(0, executable.find_last_of('/') + 1);
    return {directory + VELIMO_BIN_TO_LOCALE, directory + "locale", directory + "../locale"};
}

const char* translate(const char* english) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    choose_default(s);
    if (const Catalogue* c = catalogue(s, s.language))
        if (const char* translation = c->find(english)) return translation;
    return english;
}

const char* translate_in(std::string_view language, const char* english) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    choose_default(s);
    if (const Catalogue* c = catalogue(s, language))
        if (const char* translation = c->find(english)) return translation;
    return english;
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) {
                result += *(values.begin() + index);
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

void use_language(std::string_view language, const std::vector<std::string>& directories) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    choose(s, language, directories);
}

void use_language(std::string_view language) {
    use_language(language, catalogue_directories());
}

std::string text_language() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    choose_default(s);
    return s.language;
}

}  // namespace velimo
