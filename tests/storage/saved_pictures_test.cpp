// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "storage/bmp.h"
#include "support/editor_fixture.h"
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
        EXPECT_EQ(e.rooms().saved_pictures.free_name(c.generic), c.expected);
    }
    EXPECT_TRUE(pf.messages.empty());
    // A free generic name is proposed after a message naming the path tested.
    e.controls().directory_label.set_caption(images.path());
    EXPECT_EQ(e.rooms().saved_pictures.free_name("image.bmp"), "image.bmp");
    EXPECT_EQ(pf.messages, (std::vector<std::string>{images.file("image.bmp") + " n'existe pas!"}));
}

TEST_F(SavingAndOpening, SaveProposesAFreeNameAndRemembersTheDirectory) {
    write(images.file("image.bmp"), "x");
    test::TempDir other;
    pf.save_paths = {other.file("dessin")};
    e.rooms().auto_hide.armed = true;
    e.rooms().image.set_pixel(5, 6, colours::red);
    e.controls().save_button.click();
    ASSERT_EQ(pf.saves.size(), 1u);
    const SaveDialog& d = pf.saves[0];
    EXPECT_EQ(d.initial_directory, images.path());
    EXPECT_EQ(d.default_extension, "bmp");
    EXPECT_EQ(d.filter,
              "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png|Films MP4 (*.mp4)|*.mp4|Films "
              "WebM (*.webm)|*.webm");
    EXPECT_EQ(d.file_name, "image_1.bmp");
    EXPECT_EQ(d.title, " enregistre l'image image_1.bmp");
    // No "." anywhere in the path: ".bmp" is added.
    EXPECT_EQ(read_bmp(other.file("dessin.bmp")).pixel(5, 6), colours::red);
    EXPECT_EQ(e.controls().directory_label.caption(), other.path());
    EXPECT_FALSE(e.rooms().auto_hide.armed);

    // A "." in a directory only, and another extension: the path is kept, the data is BMP.
    const std::string with_dot = other.file("v1.0");
    ::mkdir(with_dot.c_str(), 0755);
    pf.save_paths = {with_dot + "/croquis", other.file("essai.jpg")};
    e.controls().save_button.click();
    e.controls().save_button.click();
    EXPECT_EQ(read_bmp(with_dot + "/croquis").width(), 60);
    EXPECT_EQ(contents(other.file("essai.jpg")).substr(0, 2), "BM");

    // Cancelled: nothing saved, the directory kept, the auto-hide disarmed all the same.
    e.rooms().auto_hide.armed = true;
    e.controls().save_button.click();
    EXPECT_EQ(e.controls().directory_label.caption(), other.path());
    EXPECT_FALSE(e.rooms().auto_hide.armed);
}

// The click does what a save does whatever the disk answers (the dialog, the auto-hide
// disarmed as after a cancelled save); the failure is told once, after it.
TEST_F(SavingAndOpening, AFailedSaveIsToldOnceAndKeepsTheDirectoryAndTheOldFile) {
    const std::string failure = "Impossible de créer le fichier " + images.file("absent/image.bmp");
    pf.save_paths = {images.file("absent/image.bmp")};
    e.rooms().auto_hide.armed = true;
    std::vector<std::pair<std::size_t, bool>> when_told;  // the dialogs seen, the auto-hide armed
    pf.on_message = [&](const std::string& text) {
        if (text == failure) when_told.emplace_back(pf.saves.size(), e.rooms().auto_hide.armed);
    };
    EXPECT_NO_THROW(e.user_click(e.controls().save_button));
    pf.on_message = nullptr;
    EXPECT_EQ(when_told, (std::vector<std::pair<std::size_t, bool>>{{1, false}}));
    ASSERT_FALSE(pf.messages.empty());
    EXPECT_EQ(pf.messages.back(), failure);
    EXPECT_EQ(std::count(pf.messages.begin(), pf.messages.end(), failure), 1);
    EXPECT_FALSE(std::filesystem::exists(images.file("absent")));
    EXPECT_EQ(e.controls().directory_label.caption(), images.path());
    EXPECT_FALSE(e.rooms().auto_hide.armed);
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
                pf.messages.back() != "Impossible de créer le fichier " + images.file("ancien.bmp"))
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
    EXPECT_EQ(test::span_count(e.rooms().image, colours::aqua), 50);
    e.controls().open_button.click();  // cancelled
    EXPECT_EQ(test::span_count(e.rooms().image, colours::aqua), 50);
    try {
        e.rooms().saved_pictures.open();
        ADD_FAILURE();
    } catch (const Error& err) {
        EXPECT_EQ(std::string(err.what()), "Image bitmap incorrecte");
    }
    EXPECT_EQ(test::span_count(e.rooms().image, colours::aqua), 50);
    e.controls().open_button.click();
    EXPECT_EQ(test::span_count(e.rooms().image, colours::red), 60 * 40);
    EXPECT_EQ(e.rooms().image.width(), 60);
    EXPECT_EQ(e.rooms().history.last, -1);
    EXPECT_EQ(e.controls().directory_label.caption(), images.path());
}

TEST_F(SavingAndOpening, PngBesideBmp) {
    const Picture paint_mode = test::random_picture(60, 40, 5);
    e.rooms().image.draw(0, 0, paint_mode);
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
    e.rooms().image.draw(0, 0, Picture(60, 40, colours::black));
    pf.open_paths = {images.file("DESSIN_1.PNG")};
    e.controls().open_button.click();
    EXPECT_EQ(test::differences(e.rooms().image, paint_mode), 0);
    EXPECT_EQ(pf.openings.back().default_extension, "bmp");

    // A PNG with alpha opens as if drawn on the picture's background.
    QImage transparent_picture(2, 1, QImage::Format_ARGB32);
    transparent_picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    transparent_picture.setPixel(1, 0, qRgba(255, 0, 0, 0));
    ASSERT_TRUE(transparent_picture.save(QString::fromStdString(images.file("trou.png")), "PNG"));
    e.rooms().sheet.background = colours::white;
    pf.open_paths = {images.file("trou.png")};
    e.controls().open_button.click();
    EXPECT_EQ(e.rooms().image.pixel(0, 0), colours::red);
    EXPECT_EQ(e.rooms().image.pixel(1, 0), colours::white);

    // What does not read: each format its own message, told once the dialog is done; a
    // ".bmp" name keeps the old rules.
    const Picture before = e.rooms().image;
    write(images.file("faux.png"), "BM pas une image");
    std::filesystem::copy_file(images.file("trou.png"), images.file("png.bmp"));
    for (auto [name, message] :
         std::vector<std::pair<std::string, std::string>>{{"faux.png", "Image PNG incorrecte"},
                                                          {"absent.png", "Image PNG incorrecte"},
                                                          {"png.bmp", "Image bitmap incorrecte"}}) {
        pf.open_paths = {images.file(name)};
        pf.messages.clear();
        const std::size_t openings = pf.openings.size();
        EXPECT_NO_THROW(e.user_click(e.controls().open_button)) << name;
        EXPECT_EQ(pf.openings.size(), openings + 1) << name;
        EXPECT_EQ(pf.messages, std::vector<std::string>{message}) << name;
    }
    EXPECT_EQ(test::differences(e.rooms().image, before), 0);
}

}  // namespace
}  // namespace velimo
