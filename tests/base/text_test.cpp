// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velimo {
namespace {

using namespace std::string_literals;

// A compiled catalogue as msgfmt writes it: the header entry, then the pairs sorted by their
// English text; `big` for a big-endian machine's file.
std::string catalogue_bytes(std::vector<std::pair<std::string, std::string>> pairs,
                            bool big = false, const std::string& header_lines = "") {
    pairs.insert(pairs.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n" + header_lines});
    const auto n = static_cast<std::uint32_t>(pairs.size());
    std::string bytes;
    auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(big ? (w >> (24 - 8 * i)) & 0xff : (w >> (8 * i)) & 0xff);
    };
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * n;
    std::uint32_t offset = translations + 8 * n;
    std::string strings;
    std::vector<std::uint32_t> table;
    for (const bool translated : {false, true})
        for (const auto& [english, other] : pairs) {
            const std::string& s = translated ? other : english;
            table.push_back(static_cast<std::uint32_t>(s.size()));
            table.push_back(offset + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    for (const std::uint32_t w : table) word(w);
    return bytes + strings;
}

class CatalogueFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("velimo-text-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        use_language("fr");
        std::filesystem::remove_all(root_);
    }
    // Puts `bytes` as the catalogue of `language` and chooses that language from there.
    void use(const std::string& language, const std::string& bytes) {
        const auto directory = root_ / language / "LC_MESSAGES";
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "velimo.mo", std::ios::binary) << bytes;
        use_language(language, {(root_ / "missing").string(), root_.string()});
    }
    std::filesystem::path root_;
};

TEST_F(CatalogueFiles, TextsComeFromTheChosenLanguagesCatalogue) {
    for (const bool big : {false, true}) {
        use("xx", catalogue_bytes({{"Open", "Ouvre"}, {"Save", "Sauve"}, {"blank", ""}}, big));
        EXPECT_EQ(text_language(), "xx");
        EXPECT_STREQ(translate("Open"), "Ouvre") << big;
        EXPECT_STREQ(translate("Save"), "Sauve") << big;
        // Missing, or present without a translation: the English text.
        EXPECT_STREQ(translate("Quit"), "Quit");
        EXPECT_STREQ(translate("blank"), "blank");
        EXPECT_STREQ(translate(""), "");
    }
}

TEST_F(CatalogueFiles, ABrokenOrMissingCatalogueGivesTheEnglishTexts) {
    const std::string good = catalogue_bytes({{"Open", "Ouvre"}, {"Save", "Sauve"}});
    std::string unsorted = catalogue_bytes({{"Save", "Sauve"}, {"Open", "Ouvre"}});
    std::string outside = good;
    outside[28 + 8 + 4] = '\x7f';  // the first English text's offset far past the end
    std::string unterminated = good;
    unterminated.back() = 'x';
    std::string wrong_magic = good;
    wrong_magic[0] = 'M';
    for (const std::string& bytes :
         {std::string(), good.substr(0, 20), good.substr(0, good.size() - 3), unsorted, outside,
          unterminated, wrong_magic}) {
        use("xx", bytes);
        EXPECT_STREQ(translate("Open"), "Open");
    }
    use_language("yy", {root_.string()});
    EXPECT_STREQ(translate("Open"), "Open");
}

TEST(Texts, TheProgramsCatalogues) {
    EXPECT_STREQ(translate_in("fr", "Out of memory"), "Mémoire insuffisante");
    EXPECT_STREQ(translate_in("fr", "fill to edge"), "peind j'usqu'à");
    EXPECT_STREQ(translate_in("en", "fill to edge"), "fill to edge");
    EXPECT_STREQ(translate_in("sv", "Out of memory"), "Out of memory");
    EXPECT_STREQ(translate_in("de", "Out of memory"), "Nicht genügend Speicher");
    EXPECT_STREQ(translate_in("es", "Save"), "Guardar");
    EXPECT_STREQ(translate_in("it", "Quit"), "Esci");
    // A count's forms.
    const char* one =
        "The settings file holds %1 setting at most: raise max_parameter in the "
        "source.";
    const char* many =
        "The settings file holds %1 settings at most: raise max_parameter in the "
        "source.";
    EXPECT_STREQ(translate_plural_in("fr", one, many, 20),
                 " max_parametre = %1\n augmenter ce nombre dans le source...");
    EXPECT_STREQ(translate_plural_in("en", one, many, 1), one);
    EXPECT_STREQ(translate_plural_in("de", one, many, 1),
                 "Die Einstellungsdatei fasst höchstens %1 Einstellung: Erhöhen Sie max_parameter "
                 "im Quelltext.");
    EXPECT_STREQ(translate_plural_in("de", one, many, 20),
                 "Die Einstellungsdatei fasst höchstens %1 Einstellungen: Erhöhen Sie "
                 "max_parameter im Quelltext.");
    // The tests run in French.
    EXPECT_EQ(text_language(), "fr");
    EXPECT_STREQ(translate("click the centre"), "clik au centre");
}

// Plural rules as the catalogues of French, English, Polish, Japanese and Czech write them,
// and rules that cannot be read (English's then).
TEST(Texts, PluralFormsByTheCataloguesRule) {
    const std::string french = "nplurals=2; plural=(n > 1);";
    const std::string polish =
        "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
    const std::string czech = "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;";
    struct Case {
        std::string rule;
        unsigned long n, form;
    };
    const std::vector<Case> cases = {
        {french, 0, 0},
        {french, 1, 0},
        {french, 2, 1},
        {french, 100, 1},
        {"nplurals=2; plural=n != 1;", 0, 1},
        {"nplurals=2; plural=n != 1;", 1, 0},
        {"nplurals=2; plural=n != 1;", 2, 1},
        {polish, 1, 0},
        {polish, 2, 1},
        {polish, 4, 1},
        {polish, 5, 2},
        {polish, 12, 2},
        {polish, 14, 2},
        {polish, 21, 2},
        {polish, 22, 1},
        {polish, 104, 1},
        {polish, 112, 2},
        {polish, 0, 2},
        {czech, 1, 0},
        {czech, 3, 1},
        {czech, 5, 2},
        {"nplurals=1; plural=0;", 1, 0},
        {"nplurals=1; plural=0;", 7, 0},
        {"nplurals=2; plural=!(n == 1);", 1, 0},
        {"nplurals=2; plural=!(n == 1);", 3, 1},
        {"nplurals=3; plural=n<=1 ? 0 : n>=10 ? 2 : 1;", 9, 1},
        // Unreadable, or a form beyond nplurals: English.
        {"", 1, 0},
        {"", 2, 1},
        {"nplurals=2; plural=n %;", 2, 1},
        {"nplurals=2; plural=(n > 1;", 2, 1},
        {"nplurals=2; plural=n / 0;", 1, 0},
        {"nplurals=2; plural=n;", 5, 1},
        {"nplurals=2; plural=x;", 2, 1},
        {"nplurals=2; plural=" + std::string(300, '(') + "n" + std::string(300, ')') + ";", 1, 0},
        {"nplurals=2; plural=" + std::string(100000, '!') + "n;", 2, 1},
        {"nplurals=2; plural=" +
             [] {
                 std::string r;
                 for (int i = 0; i < 100000; ++i) r += "n ? ";
                 return r;
             }() +
             "1;",
         2, 1},
        {"nplurals=3; plural=n ? 2 : 1 : 0;", 2, 1},
        {"nplurals=3; plural=n ? 2;", 3, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(plural_form(c.rule, c.n), c.form) << c.rule << " " << c.n;
}

TEST_F(CatalogueFiles, ACountTakesItsPluralForm) {
    use("xx",
        catalogue_bytes({{"%1 file\0%1 files"s, "a\0b\0c"s}, {"%1 tone\0%1 tones"s, "one"s}}, false,
                        "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
                        "(n%100<10 || n%100>=20) ? 1 : 2);\n"));
    EXPECT_STREQ(translate_plural("%1 file", "%1 files", 1), "a");
    EXPECT_STREQ(translate_plural("%1 file", "%1 files", 3), "b");
    EXPECT_STREQ(translate_plural("%1 file", "%1 files", 5), "c");
    EXPECT_STREQ(translate_plural_in("xx", "%1 file", "%1 files", 22), "b");
    // A translation with fewer forms than the rule: its last one.
    EXPECT_STREQ(translate_plural("%1 tone", "%1 tones", 5), "one");
    // No translation: English's forms.
    EXPECT_STREQ(translate_plural("%1 page", "%1 pages", 1), "%1 page");
    EXPECT_STREQ(translate_plural("%1 page", "%1 pages", 0), "%1 pages");
    EXPECT_STREQ(translate_plural_in("sv", "%1 file", "%1 files", 2), "%1 files");
}

TEST(Texts, FillPutsEachValueInItsPlaceOnce) {
    EXPECT_EQ(fill("%1 n'existe pas!", {"a.bmp"}), "a.bmp n'existe pas!");
    EXPECT_EQ(fill("maximum %1 × %1", {"16384"}), "maximum 16384 × 16384");
    EXPECT_EQ(fill("%2 then %1", {"a", "b"}), "b then a");
    // A value is never read again, a place without a value stays, a lone % stays.
    EXPECT_EQ(fill("%1 and %2", {"%2", "x"}), "%2 and x");
    EXPECT_EQ(fill("%1 %3 100 %", {"a"}), "a %3 100 %");
}

}  // namespace
}  // namespace velimo
