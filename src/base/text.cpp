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
#include <optional>
#include <sstream>

#include "base/language.h"

#ifndef VELIMO_BIN_TO_LOCALE
#define VELIMO_BIN_TO_LOCALE "../share/locale"
#endif

namespace velimo {

namespace {

// A plural rule's expression (C's operators on n and numbers), evaluated by recursive descent.
class PluralExpression {
public:
    PluralExpression(std::string_view text, unsigned long n) : text_(text), n_(n) {}

    std::optional<unsigned long> value() {
        const unsigned long v = conditional();
        skip_spaces();
        if (!ok_ || at_ != text_.size()) return std::nullopt;
        return v;
    }

private:
    void skip_spaces() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
            ++at_;
    }
    bool take(std::string_view token) {
        skip_spaces();
        if (text_.substr(at_, token.size()) != token) return false;
        // "<" is not the start of "<=", nor "=" of "==", nor "|" of "||".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!"))
            return false;
        at_ += token.size();
        return true;
    }
    // A rule nested deeper than any language's is refused (and the stack kept small).
    bool deeper() {
        if (++depth_ <= 100) return true;
        ok_ = false;
        return false;
    }
    unsigned long conditional() {
        if (!deeper()) return 0;
        const unsigned long c = disjunction();
        unsigned long v = c;
        if (ok_ && take("?")) {
            const unsigned long a = conditional();
            if (!take(":")) ok_ = false;
            const unsigned long b = ok_ ? conditional() : 0;
            v = c ? a : b;
        }
        --depth_;
        return v;
    }
    unsigned long disjunction() {
        unsigned long v = conjunction();
        while (ok_ && take("||")) v = (conjunction() != 0) | (v != 0);
        return v;
    }
    unsigned long conjunction() {
        unsigned long v = equality();
        while (ok_ && take("&&")) v = (equality() != 0) & (v != 0);
        return v;
    }
    unsigned long equality() {
        unsigned long v = relation();
        while (ok_) {
            if (take("=="))
                v = v == relation();
            else if (take("!="))
                v = v != relation();
            else
                break;
        }
        return v;
    }
    unsigned long relation() {
        unsigned long v = sum();
        while (ok_) {
            if (take("<="))
                v = v <= sum();
            else if (take(">="))
                v = v >= sum();
            else if (take("<"))
                v = v < sum();
            else if (take(">"))
                v = v > sum();
            else
                break;
        }
        return v;
    }
    unsigned long sum() {
        unsigned long v = product();
        while (ok_) {
            if (take("+"))
                v += product();
            else if (take("-"))
                v -= product();
            else
                break;
        }
        return v;
    }
    unsigned long product() {
        unsigned long v = negation();
        while (ok_) {
            const bool times = take("*");
            const bool divided = !times && take("/");
            const bool remainder = !times && !divided && take("%");
            if (!times && !divided && !remainder) break;
            const unsigned long w = negation();
            if (times)
                v *= w;
            else if (w == 0)
                ok_ = false;
            else
                v = divided ? v / w : v % w;
        }
        return v;
    }
    unsigned long negation() {
        if (!take("!")) return primary();
        if (!deeper()) return 0;
        const unsigned long v = negation() == 0;
        --depth_;
        return v;
    }
    unsigned long primary() {
        skip_spaces();
        if (!deeper()) return 0;
        unsigned long v = 0;
        if (take("(")) {
            v = conditional();
            if (!take(")")) ok_ = false;
        } else if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            v = n_;
        } else if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                v = v * 10 + static_cast<unsigned long>(text_[at_++] - '0');
        } else {
            ok_ = false;
        }
        --depth_;
        return v;
    }

    std::string_view text_;
    unsigned long n_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool ok_ = true;
};

// A compiled catalogue (the GNU .mo format): its bytes, kept for the whole run since the
// translations handed out point into them.
class Catalogue {
public:
    explicit Catalogue(std::string bytes) : bytes_(std::move(bytes)) { valid_ = check(); }

    const char* find(const char* english) const {
        const std::optional<std::size_t> i = index(english);
        if (!i) return nullptr;
        const char* translation = string_at(translations_, *i);
        return *translation ? translation : nullptr;
    }

    // The form for `n` of a text with plural forms ("form 0\0form 1\0…" in the file).
    const char* find_plural(const char* singular, unsigned long n) const {
        const std::optional<std::size_t> i = index(singular);
        if (!i) return nullptr;
        const char* form = string_at(translations_, *i);
        const char* const end = form + word(translations_ + 8 * *i);
        if (*form == '\0') return nullptr;
        for (unsigned long k = plural_form(plural_rule_, n); k > 0; --k) {
            const char* next = form + std::strlen(form) + 1;
            if (next >= end) break;  // fewer forms than the rule: the last one
            form = next;
        }
        return *form ? form : nullptr;
    }

private:
    std::optional<std::size_t> index(const char* english) const {
        if (!valid_ || *english == '\0') return std::nullopt;
        std::size_t low = 0;
        std::size_t high = count_;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const int order = std::strcmp(english, string_at(originals_, middle));
            if (order == 0) return middle;
            if (order < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return std::nullopt;
    }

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
        // The header, the translation of "", names the plural rule.
        if (count_ > 0 && *string_at(originals_, 0) == '\0') {
            const std::string_view header = string_at(translations_, 0);
            const std::size_t at = header.find("Plural-Forms:");
            if (at != std::string_view::npos) {
                const std::string_view rest = header.substr(at + 13);
                plural_rule_ = rest.substr(0, rest.find('\n'));
            }
        }
        return true;
    }

    std::string bytes_;
    bool valid_ = false;
    bool swapped_ = false;
    std::size_t count_ = 0;
    std::size_t originals_ = 0;
    std::size_t translations_ = 0;
    std::string plural_rule_;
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

const char* translate_plural(const char* singular, const char* plural, unsigned long n) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    choose_default(s);
    if (const Catalogue* c = catalogue(s, s.language))
        if (const char* translation = c->find_plural(singular, n)) return translation;
    return n == 1 ? singular : plural;
}

const char* translate_plural_in(std::string_view language, const char* singular, const char* plural,
                                unsigned long n) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    choose_default(s);
    if (const Catalogue* c = catalogue(s, language))
        if (const char* translation = c->find_plural(singular, n)) return translation;
    return n == 1 ? singular : plural;
}

unsigned long plural_form(std::string_view rule, unsigned long n) {
    const auto english = static_cast<unsigned long>(n != 1);
    // "nplurals=3; plural=…;"
    const std::size_t count_at = rule.find("nplurals=");
    const std::size_t plural_at =
        rule.find("plural=", count_at == std::string_view::npos ? 0 : count_at + 9);
    if (count_at == std::string_view::npos || plural_at == std::string_view::npos) return english;
    unsigned long count = 0;
    for (std::size_t i = count_at + 9; i < rule.size() && rule[i] >= '0' && rule[i] <= '9'; ++i)
        count = count * 10 + static_cast<unsigned long>(rule[i] - '0');
    std::string_view expression = rule.substr(plural_at + 7);
    expression = expression.substr(0, expression.find(';'));
    const std::optional<unsigned long> form = PluralExpression(expression, n).value();
    if (count == 0 || !form || *form >= count) return english;
    return *form;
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
