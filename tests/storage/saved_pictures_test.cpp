// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "formats/bmp.h"
#include "formats/picture_files.h"
#include "storage/atomic_file.h"
#include "support/editor_fixture.h"
#include "support/made_pictures.h"
#include "support/pictures.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::write;

class SavingAndOpening : public test::EditorFixture {
protected:
    test::TempDir images;
    void SetUp() override {
        start(60, 40);
        e.controls().directory_label.set_caption(images.path());
    }
};

TEST_F(SavingAndOpening, FreeNamesFillTheGapsFirst) {
    struct Case {
        std::vector<std::string> files;
        std::string generic, expected;
    };
    const std::vector<Case> cases = {
        {{"image.bmp", "image_1.bmp", "image_3.bmp"}, "image.bmp", "image_2.bmp"},
        {{"croquis"}, "croquis", "croquis_1"},
        {{"a.b.bmp"}, "a.b.bmp", "a.b_1.bmp"},
        {{"x.y"}, "x.y", "x_1.y"},
    };
    for (const auto& c : cases) {
        test::TempDir d;
        e.controls().directory_label.set_caption(d.path());
        for (const auto& f : c.files) write(d.file(f), "x");
        EXPECT_EQ(e.parts().saved_pictures.free_name(c.generic), c.expected);
    }
    EXPECT_TRUE(pf.messages.empty());
    // A free generic name is proposed after a message naming the path tested.
    e.controls().directory_label.set_caption(images.path());
    EXPECT_EQ(e.parts().saved_pictures.free_name("image.bmp"), "image.bmp");
    EXPECT_EQ(pf.messages, (std::vector<std::string>{images.file("image.bmp") + " n'existe pas!"}));
}

TEST_F(SavingAndOpening, SaveProposesAFreeNameAndRemembersTheDirectory) {
    write(images.file("image.bmp"), "x");
    test::TempDir other;
    pf.save_paths = {other.file("dessin")};
    e.parts().auto_hide.armed = true;
    e.parts().image.set_pixel(5, 6, colours::red);
    e.controls().save_button.click();
    ASSERT_EQ(pf.saves.size(), 1u);
    const SaveDialog& d = pf.saves[0];
    EXPECT_EQ(d.initial_directory, images.path());
    EXPECT_EQ(d.default_extension, "bmp");
    EXPECT_EQ(d.filter,
              "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png|Images JPEG (*.jpg "
              "*.jpeg)|*.jpg;*.jpeg|Films MP4 (*.mp4)|*.mp4|Films WebM (*.webm)|*.webm|"
              "Affiche PNG ×2 (*.png)|*.png|Affiche PNG ×3 (*.png)|*.png|Affiche PNG ×4 "
              "(*.png)|*.png");
    EXPECT_EQ(d.file_name, "image_1.bmp");
    EXPECT_EQ(d.title, " enregistre l'image image_1.bmp");
    // No "." anywhere in the path: ".bmp" is added.
    EXPECT_EQ(read_bmp(other.file("dessin.bmp")).pixel(5, 6), colours::red);
    EXPECT_EQ(e.controls().directory_label.caption(), other.path());
    EXPECT_FALSE(e.parts().auto_hide.armed);

    // A "." in a directory only: the path is kept, the data is BMP. A ".jpg" name: JPEG.
    const std::string with_dot = other.file("v1.0");
    ::mkdir(with_dot.c_str(), 0755);
    pf.save_paths = {with_dot + "/croquis", other.file("essai.jpg")};
    e.controls().save_button.click();
    e.controls().save_button.click();
    EXPECT_EQ(read_bmp(with_dot + "/croquis").width(), 60);
    EXPECT_EQ(contents(other.file("essai.jpg")).substr(0, 3), "\xFF\xD8\xFF");

    // Cancelled: nothing saved, the directory kept, the auto-hide disarmed all the same.
    e.parts().auto_hide.armed = true;
    e.controls().save_button.click();
    EXPECT_EQ(e.controls().directory_label.caption(), other.path());
    EXPECT_FALSE(e.parts().auto_hide.armed);
}

// The click does what a save does whatever the disk answers (the dialog, the auto-hide
// disarmed as after a cancelled save); the failure is reported once, after it.
TEST_F(SavingAndOpening, AFailedSaveIsReportedOnceAndKeepsTheDirectoryAndTheOldFile) {
    const std::string failure = "Impossible de créer le fichier " +
                                images.file("absent/image.bmp") + " : le répertoire " +
                                images.file("absent") + " n'existe pas.";
    pf.save_paths = {images.file("absent/image.bmp")};
    e.parts().auto_hide.armed = true;
    // When reported: the dialogs seen, the auto-hide armed.
    std::vector<std::pair<std::size_t, bool>> when_reported;
    pf.on_message = [&](const std::string& text) {
        if (text == failure) when_reported.emplace_back(pf.saves.size(), e.parts().auto_hide.armed);
    };
    EXPECT_NO_THROW(e.user_click(e.controls().save_button));
    pf.on_message = nullptr;
    EXPECT_EQ(when_reported, (std::vector<std::pair<std::size_t, bool>>{{1, false}}));
    ASSERT_FALSE(pf.messages.empty());
    EXPECT_EQ(pf.messages.back(), failure);
    EXPECT_EQ(std::count(pf.messages.begin(), pf.messages.end(), failure), 1);
    EXPECT_FALSE(std::filesystem::exists(images.file("absent")));
    EXPECT_EQ(e.controls().directory_label.caption(), images.path());
    EXPECT_FALSE(e.parts().auto_hide.armed);
    // Over a picture in a read-only directory: the old file stays whole.
    write_bmp(Picture(8, 8, colours::aqua), images.file("ancien.bmp"));
    const std::string before = contents(images.file("ancien.bmp"));
    ::chmod(images.path().c_str(), 0555);
    pf.save_paths = {images.file("ancien.bmp")};
    pf.messages.clear();
    EXPECT_EXIT(
        {
            test::without_privileges();
            e.user_click(e.controls().save_button);
            if (pf.messages.empty() ||
                pf.messages.back() != "Impossible de créer le fichier " +
                                          images.file("ancien.bmp") +
                                          " : permission refusée ; choisissez un autre répertoire.")
                ::_exit(2);
            ::_exit(contents(images.file("ancien.bmp")) == before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SavingAndOpening, OpenDrawsTheFileAtTheTopLeftAndKeepsTheSize) {
    write_bmp(Picture(10, 5, colours::aqua), images.file("petit.bmp"));
    write_bmp(Picture(100, 100, colours::red), images.file("grand.bmp"));
    write(images.file("faux.bmp"), "GIF89a pas une image");
    pf.open_paths = {images.file("petit.bmp"), std::nullopt, images.file("faux.bmp"),
                     images.file("grand.bmp")};
    e.controls().open_button.click();
    EXPECT_EQ(pf.openings[0].initial_directory, images.path());
    EXPECT_EQ(pf.openings[0].default_extension, "bmp");
    EXPECT_EQ(test::span_count(e.parts().image, colours::aqua), 50);
    e.controls().open_button.click();  // cancelled
    EXPECT_EQ(test::span_count(e.parts().image, colours::aqua), 50);
    try {
        e.parts().saved_pictures.open();
        ADD_FAILURE();
    } catch (const Error& err) {
        // The file's own kind, beside the three that open.
        EXPECT_EQ(std::string(err.what()),
                  "Velimo ouvre les images BMP, PNG et JPEG : le fichier " +
                      images.file("faux.bmp") +
                      " est une image GIF. Convertissez-la d'abord en PNG.");
    }
    EXPECT_EQ(test::span_count(e.parts().image, colours::aqua), 50);
    e.controls().open_button.click();
    EXPECT_EQ(test::span_count(e.parts().image, colours::red), 60 * 40);
    EXPECT_EQ(e.parts().image.width(), 60);
    EXPECT_EQ(e.parts().history.last, -1);
    EXPECT_EQ(e.controls().directory_label.caption(), images.path());
}

TEST_F(SavingAndOpening, PngBesideBmp) {
    const Picture paint_mode = test::random_picture(60, 40, 5);
    e.parts().image.draw(0, 0, paint_mode);
    // A ".png" name in any case writes PNG, opaque, 8 bits per channel, read back pixel for
    // pixel; the free-name rule works for it too.
    write(images.file("dessin.png"), "x");
    e.controls().generic_name_field.type_text("dessin.png");
    pf.save_paths = {images.file("DESSIN_1.PNG")};
    e.controls().save_button.click();
    EXPECT_EQ(pf.saves.back().file_name, "dessin_1.png");
    const std::string bytes = contents(images.file("DESSIN_1.PNG"));
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(int(bytes[24]), 8);  // bit depth
    EXPECT_EQ(int(bytes[25]), 2);  // colour type: RGB, no alpha
    e.parts().image.draw(0, 0, Picture(60, 40, colours::black));
    pf.open_paths = {images.file("DESSIN_1.PNG")};
    e.controls().open_button.click();
    EXPECT_EQ(test::differences(e.parts().image, paint_mode), 0);
    EXPECT_EQ(pf.openings.back().default_extension, "bmp");

    // A PNG with alpha opens as if drawn on the picture's background.
    QImage transparent_picture(2, 1, QImage::Format_ARGB32);
    transparent_picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    transparent_picture.setPixel(1, 0, qRgba(255, 0, 0, 0));
    ASSERT_TRUE(transparent_picture.save(QString::fromStdString(images.file("trou.png")), "PNG"));
    e.parts().sheet.background = colours::white;
    pf.open_paths = {images.file("trou.png")};
    e.controls().open_button.click();
    EXPECT_EQ(e.parts().image.pixel(0, 0), colours::red);
    EXPECT_EQ(e.parts().image.pixel(1, 0), colours::white);

    // What does not read: each format its own message, reported once the dialog is done; a
    // ".bmp" name keeps the old rules.
    const Picture before = e.parts().image;
    write(images.file("faux.png"), "BM pas une image");
    std::filesystem::copy_file(images.file("trou.png"), images.file("png.bmp"));
    for (auto [name, message] : std::vector<std::pair<std::string, std::string>>{
             {"faux.png", "Image PNG incorrecte : le fichier " + images.file("faux.png") +
                              " n'est pas une image PNG mais une image BMP."},
             {"absent.png",
              "Image PNG incorrecte : le fichier " + images.file("absent.png") + " n'existe pas."},
             {"png.bmp", "Image bitmap incorrecte : le fichier " + images.file("png.bmp") +
                             " n'est pas une image BMP mais une image PNG."}}) {
        pf.open_paths = {images.file(name)};
        pf.messages.clear();
        const std::size_t openings = pf.openings.size();
        EXPECT_NO_THROW(e.user_click(e.controls().open_button)) << name;
        EXPECT_EQ(pf.openings.size(), openings + 1) << name;
        EXPECT_EQ(pf.messages, std::vector<std::string>{message}) << name;
    }
    EXPECT_EQ(test::differences(e.parts().image, before), 0);
}

TEST_F(SavingAndOpening, TheFormatFollowsTheNamesExtension) {
    const Picture drawing = test::random_picture(60, 40, 9);
    e.parts().image.draw(0, 0, drawing);
    const std::string with_dot = images.file("v1.0");
    ::mkdir(with_dot.c_str(), 0755);
    const std::string bmp = "BM", png = "\x89PNG", jpeg = "\xFF\xD8\xFF";
    struct Case {
        std::string chosen;  // in the images' directory
        std::string start;   // the file's first bytes; empty: the name is refused
    };
    const std::vector<Case> cases = {
        {"a.bmp", bmp},
        {"b.BMP", bmp},
        {"c.png", png},
        {"D.Png", png},
        {"e.jpg", jpeg},
        {"f.JPG", jpeg},
        {"g.jpeg", jpeg},
        {"h.JpEg", jpeg},
        // Without an extension, as always: BMP (".bmp" added when the path has no "." at
        // all); a name's leading "." is no extension.
        {"croquis", bmp},
        {"v1.0/esquisse", bmp},
        {".brouillon", bmp},
        // Any other extension: refused.
        {"i.gif", ""},
        {"j.txt", ""},
        {"k.bmp.txt", ""},
        {"l.", ""},
        {"m.jpe", ""},
        {"n.png~", ""},
        {"v1.0/o.tiff", ""},
    };
    for (const auto& c : cases) {
        const std::string chosen = images.file(c.chosen);
        const std::string written =
            chosen.find('.') == std::string::npos ? chosen + ".bmp" : chosen;
        pf.save_paths = {chosen};
        e.controls().directory_label.set_caption("/nulle/part/");
        e.parts().auto_hide.armed = true;
        if (c.start.empty()) {
            // Reported once the click is done.
            e.user_click(e.controls().save_button);
            ASSERT_FALSE(pf.messages.empty());
            EXPECT_EQ(pf.messages.back(), "Impossible d'enregistrer " + chosen +
                                              " : le nom d'une image finit par .bmp, .png, .jpg "
                                              "ou .jpeg, celui d'un film par .mp4 ou .webm.")
                << c.chosen;
            // Nothing written, nothing remembered: as any save that fails; the click's own work
            // done all the same.
            EXPECT_FALSE(std::filesystem::exists(chosen)) << c.chosen;
            EXPECT_EQ(e.controls().directory_label.caption(), "/nulle/part/") << c.chosen;
            EXPECT_FALSE(e.parts().auto_hide.armed) << c.chosen;
            continue;
        }
        e.controls().save_button.click();
        EXPECT_EQ(contents(written).substr(0, c.start.size()), c.start) << c.chosen;
        EXPECT_EQ(e.controls().directory_label.caption(),
                  written.substr(0, written.find_last_of('/') + 1))
            << c.chosen;
        EXPECT_FALSE(e.parts().auto_hide.armed) << c.chosen;
        // Opened again: BMP and PNG give the drawing back, JPEG a picture of its size.
        const Picture back = read_picture(written, colours::black);
        if (c.start == jpeg) {
            EXPECT_EQ(back.width(), 60);
            EXPECT_EQ(back.height(), 40);
        } else {
            EXPECT_EQ(test::differences(back, drawing), 0) << c.chosen;
        }
    }
    // Only the files asked for, and no temporary left.
    EXPECT_EQ(
        test::names(images.path()),
        (std::vector<std::string>{".brouillon", "D.Png", "a.bmp", "b.BMP", "c.png", "croquis.bmp",
                                  "e.jpg", "f.JPG", "g.jpeg", "h.JpEg", "v1.0"}));
    EXPECT_EQ(test::names(with_dot), std::vector<std::string>{"esquisse"});
}

// The language of the texts for a while.
class InLanguage {
public:
    explicit InLanguage(const char* language) { use_language(language); }
    ~InLanguage() { use_language("fr"); }
};

std::string jpeg_bytes(const Picture& p) {
    const auto v = encode_jpeg(p);
    return std::string(v.begin(), v.end());
}

// Where a JPEG marker's segment starts (its 0xFF).
std::size_t jpeg_marker(const std::string& bytes, unsigned char marker) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
            static_cast<unsigned char>(bytes[i + 1]) == marker)
            return i;
    return std::string::npos;
}

TEST_F(SavingAndOpening, MessagesNameTheFileAndSayWhy) {
    const Picture drawing = test::random_picture(60, 40, 3);
    test::TempDir written;
    write_picture(drawing, written.file("drawing.png"), false);
    const std::string png = test::contents(written.file("drawing.png"));
    const auto bmp_vector = encode_bmp(drawing);
    const std::string bmp(bmp_vector.begin(), bmp_vector.end());
    const std::string jpeg = jpeg_bytes(drawing);
    std::string damaged_png = png;
    damaged_png[png.find("IDAT") + 20] ^= 0x55;  // the chunk's checksum no longer matches
    std::string damaged_jpeg = jpeg;
    damaged_jpeg[jpeg_marker(jpeg, 0xC4) + 4] = 0x1F;  // a Huffman table numbered 15
    std::string twelve_bits = jpeg;
    twelve_bits[jpeg_marker(jpeg, 0xC0) + 4] = 12;  // 12-bit samples
    std::string wide_jpeg = jpeg;
    wide_jpeg[jpeg_marker(jpeg, 0xC0) + 7] = char(20000 >> 8);  // 20000 pixels wide
    wide_jpeg[jpeg_marker(jpeg, 0xC0) + 8] = char(20000 & 0xFF);
    const std::string compressed_bmp = test::bmp_header(60, 40, 24, 4) + std::string(7200, '\0');

    struct Message {
        std::string french, english;
    };
    const Message bad_bmp{"Image bitmap incorrecte", "Invalid bitmap picture"};
    const Message bad_png{"Image PNG incorrecte", "Invalid PNG picture"};
    const Message bad_jpeg{"Image JPEG incorrecte", "Invalid JPEG picture"};
    const Message too_large{"Image trop grande (maximum 16384 × 16384)",
                            "Picture too large (at most 16384 × 16384)"};
    const Message empty{"est vide.", "is empty."}, cut{"est tronqué.", "is cut short."},
        damaged{"est abîmé.", "is damaged."}, missing{"n'existe pas.", "does not exist."};
    struct Case {
        std::string name;
        std::optional<std::string> bytes;  // none: no such file
        Message message, why;
    };
    const std::vector<Case> cases = {
        {"vide.png", "", bad_png, empty},
        {"photo.png",
         jpeg,
         bad_png,
         {"n'est pas une image PNG mais une image JPEG.", "is not a PNG picture but a JPEG one."}},
        {"coupee.png", png.substr(0, png.size() / 2), bad_png, cut},
        {"abimee.png", damaged_png, bad_png, damaged},
        {"absente.png", std::nullopt, bad_png, missing},
        {"grande.png",
         test::repeated_png(20000, 10, 8, 0, false, std::string(20001, '\0'), 10),
         too_large,
         {"a 20000 × 10 pixels.", "has 20000 × 10 pixels."}},
        {"texte.bmp",
         "Ceci est un texte, pas une image.\n",
         bad_bmp,
         {"n'est pas une image BMP.", "is not a BMP picture."}},
        {"vide.bmp", "", bad_bmp, empty},
        {"coupee.bmp", bmp.substr(0, bmp.size() / 2), bad_bmp, cut},
        {"compressee.bmp",
         compressed_bmp,
         bad_bmp,
         {"est une variante d'image BMP que Velimo ne lit pas.",
          "is a kind of BMP picture that Velimo does not read."}},
        {"vide.jpg", "", bad_jpeg, empty},
        {"dessin.jpg",
         png,
         bad_jpeg,
         {"n'est pas une image JPEG mais une image PNG.", "is not a JPEG picture but a PNG one."}},
        {"coupee.jpg", jpeg.substr(0, jpeg.size() / 2), bad_jpeg, cut},
        {"abimee.jpeg", damaged_jpeg, bad_jpeg, damaged},
        {"douze.jpg",
         twelve_bits,
         bad_jpeg,
         {"est une variante d'image JPEG que Velimo ne lit pas.",
          "is a kind of JPEG picture that Velimo does not read."}},
        {"absente.JPG", std::nullopt, bad_jpeg, missing},
        {"grande.jpg", wide_jpeg, too_large, {"a 20000 × 40 pixels.", "has 20000 × 40 pixels."}},
    };
    for (const auto& c : cases)
        if (c.bytes) test::write_bytes(images.file(c.name), *c.bytes);
    e.parts().image.fill_rect({0, 0, 60, 40});
    const Picture before = e.parts().image;
    for (const char* language : {"fr", "en"}) {
        InLanguage in(language);
        const bool french = std::string(language) == "fr";
        for (const auto& c : cases) {
            const std::string path = images.file(c.name);
            const std::string expected =
                french ? c.message.french + " : le fichier " + path + " " + c.why.french
                       : c.message.english + ": the file " + path + " " + c.why.english;
            pf.open_paths = {path};
            const std::size_t reported = pf.messages.size();
            e.user_click(e.controls().open_button);
            ASSERT_EQ(pf.messages.size(), reported + 1) << c.name << " opened";
            EXPECT_EQ(pf.messages.back(), expected) << c.name;
            EXPECT_EQ(test::differences(e.parts().image, before), 0) << c.name;
        }
    }
}

// A GIF, TIFF or WebP picture is named for what it is, beside the three kinds that open,
// whatever the file's name; the picture stays as it was.
TEST_F(SavingAndOpening, APictureOfAnotherKindSaysWhichKindsOpen) {
    struct Case {
        std::string name, bytes, kind;
    };
    const std::vector<Case> cases = {
        {"photo.tif", std::string("II*\0\x08\0\0\0", 8) + std::string(64, '\0'), "TIFF"},
        {"scan.TIFF", std::string("MM\0*\0\0\0\x08", 8) + std::string(64, '\0'), "TIFF"},
        {"anim.gif", "GIF89a" + std::string(64, '\0'), "GIF"},
        {"old.gif", "GIF87a" + std::string(64, '\0'), "GIF"},
        {"web.webp", std::string("RIFF\x40\0\0\0WEBPVP8 ", 16) + std::string(64, '\0'), "WebP"},
        {"named.png", "GIF89a" + std::string(64, '\0'), "GIF"},
        {"named.jpg", std::string("RIFF\x40\0\0\0WEBPVP8L", 16) + std::string(64, '\0'), "WebP"},
    };
    for (const auto& c : cases) test::write_bytes(images.file(c.name), c.bytes);
    e.parts().image.fill_rect({0, 0, 60, 40});
    const Picture before = e.parts().image;
    for (const char* language : {"fr", "en"}) {
        InLanguage in(language);
        const bool french = std::string(language) == "fr";
        for (const auto& c : cases) {
            const std::string path = images.file(c.name);
            const std::string expected =
                french ? "Velimo ouvre les images BMP, PNG et JPEG : le fichier " + path +
                             " est une image " + c.kind + ". Convertissez-la d'abord en PNG."
                       : "Velimo opens BMP, PNG and JPEG pictures: the file " + path + " is a " +
                             c.kind + " picture. Convert it to PNG first.";
            pf.open_paths = {path};
            pf.messages.clear();
            EXPECT_NO_THROW(e.user_click(e.controls().open_button)) << c.name;
            EXPECT_EQ(pf.messages, std::vector<std::string>{expected}) << c.name;
            EXPECT_EQ(test::differences(e.parts().image, before), 0) << c.name;
        }
    }
}

// The system's answers that a test cannot make for real: every new file refused with
// `refusal`, or every write into a new file refused with ENOSPC (the journal, written
// meanwhile, is not concerned).
struct RefusedWrites {
    static inline int refusal = 0;
    static inline bool full = false;
    static inline std::vector<int> created;
    FileCalls saved = file_calls();
    RefusedWrites(int creation, bool disk_full) {
        created.clear();
        refusal = creation;
        full = disk_full;
        FileCalls& c = file_calls();
        c.openat = [](int d, const char* path, int flags, mode_t mode) {
            if (refusal && ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)) {
                errno = refusal;
                return -1;
            }
            const int fd = ::openat(d, path, flags, mode);
            if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) created.push_back(fd);
            return fd;
        };
        c.write = [](int fd, const void* p, std::size_t n) -> ssize_t {
            if (!full || std::find(created.begin(), created.end(), fd) == created.end())
                return ::write(fd, p, n);
            errno = ENOSPC;
            return -1;
        };
    }
    ~RefusedWrites() { file_calls() = saved; }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;
};

// A picture that cannot be saved says why where the user can do something about it: no
// permission, a read-only disk, no space left, a folder missing, a name too long; in every
// format and both languages. Another failure keeps the plain message.
TEST_F(SavingAndOpening, ASaveThatFailsSaysWhy) {
    struct Case {
        int refusal;
        bool full;
        bool missing_folder;
        std::string french, english;  // the reason, after the message
    };
    const std::vector<Case> cases = {
        {EACCES, false, false, " : permission refusée ; choisissez un autre répertoire.",
         ": permission denied; choose another folder."},
        {EPERM, false, false, " : permission refusée ; choisissez un autre répertoire.",
         ": permission denied; choose another folder."},
        {EROFS, false, false, " : le disque est en lecture seule.", ": the disk is read-only."},
        {ENOSPC, false, false, " : il n'y a plus de place sur le disque.",
         ": no space left on the disk."},
        {EDQUOT, false, false, " : il n'y a plus de place sur le disque.",
         ": no space left on the disk."},
        {0, true, false, " : il n'y a plus de place sur le disque.",
         ": no space left on the disk."},
        {ENAMETOOLONG, false, false, " : le nom est trop long.", ": the name is too long."},
        {0, false, true, " : le répertoire %s n'existe pas.", ": the folder %s does not exist."},
        {EIO, false, false, "", ""},
    };
    for (const char* language : {"fr", "en"}) {
        InLanguage in(language);
        const bool french = std::string(language) == "fr";
        for (const auto& c : cases)
            for (const char* name : {"dessin.bmp", "dessin.png", "dessin.jpg"}) {
                const std::string folder = images.file("absent");
                const std::string path = c.missing_folder ? folder + "/" + name : images.file(name);
                std::string reason = french ? c.french : c.english;
                if (const auto at = reason.find("%s"); at != std::string::npos)
                    reason.replace(at, 2, folder);
                const std::string expected =
                    (french ? "Impossible de créer le fichier " : "Cannot create the file ") +
                    path + reason;
                pf.save_paths = {path};
                pf.messages.clear();
                {
                    RefusedWrites refused(c.refusal, c.full);
                    EXPECT_NO_THROW(e.user_click(e.controls().save_button));
                }
                // After the note on the free name proposed, the failure alone.
                ASSERT_FALSE(pf.messages.empty());
                EXPECT_EQ(pf.messages.back(), expected) << name << " " << std::strerror(c.refusal);
                EXPECT_EQ(std::count_if(pf.messages.begin(), pf.messages.end(),
                                        [](const std::string& m) {
                                            return m.find("fichier") != std::string::npos ||
                                                   m.find("file") != std::string::npos;
                                        }),
                          1);
                EXPECT_FALSE(std::filesystem::exists(path)) << name;
            }
    }
}

TEST_F(SavingAndOpening, AFileThatCannotBeReadIsSaidSo) {
    write_bmp(Picture(8, 8, colours::aqua), images.file("secret.bmp"));
    ::chmod(images.file("secret.bmp").c_str(), 0);
    pf.open_paths = {images.file("secret.bmp")};
    EXPECT_EXIT(
        {
            test::without_privileges();
            e.user_click(e.controls().open_button);
            if (pf.messages.empty()) ::_exit(2);
            ::_exit(pf.messages.back() == "Image bitmap incorrecte : le fichier " +
                                              images.file("secret.bmp") + " ne peut pas être lu."
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
