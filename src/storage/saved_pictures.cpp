// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/saved_pictures.h"

#include <unistd.h>

#include "base/text.h"
#include "storage/picture_files.h"

namespace velimo {

namespace {
bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}
}  // namespace

SavedPictures::SavedPictures(Picture& image, const Colour& background, Label& directory,
                             const Field& generic_name, Platform& platform)
    : image_(image),
      background_(background),
      directory_(directory),
      generic_name_(generic_name),
      platform_(platform) {}

std::string SavedPictures::path_in_directory(const std::string& name) const {
    const std::string& dir_text = directory_.caption();
    return !dir_text.empty() && dir_text.back() == '/' ? dir_text + name : dir_text + "/" + name;
}

std::string SavedPictures::free_name(const std::string& generic) {
    const std::size_t sep = generic.find_last_of('/');
    const std::size_t point = generic.find_last_of('.');
    const bool has_extension =
        point != std::string::npos && (sep == std::string::npos || point > sep);
    const std::string base = has_extension ? generic.substr(0, point) : generic;
    const std::string extension = has_extension ? generic.substr(point) : std::string();
    std::string candidate = generic;
    if (!exists(path_in_directory(candidate)))
        platform_.message(fill(translate("%1 does not exist!"), {path_in_directory(candidate)}));
    for (long long k = 1; exists(path_in_directory(candidate)); ++k)
        candidate = base + "_" + std::to_string(k) + extension;
    return candidate;
}

namespace {
// The filter's types: pictures, films, then the posters ×2 to ×4.
constexpr int kFirstPosterType = 5;
constexpr int kFirstPosterScale = 2, kLastPosterScale = 4;
}  // namespace

void SavedPictures::save() {
    SaveDialog d;
    d.initial_directory = directory_.caption();
    d.default_extension = "bmp";
    // TRANSLATORS: the Save dialog's file types, each a name and its patterns after a |:
    // translate only the names (before each |), keep the patterns.
    d.filter = translate(
        "Bitmap pictures (*.bmp)|*.bmp|PNG pictures (*.png)|*.png|JPEG pictures (*.jpg "
        "*.jpeg)|*.jpg;*.jpeg|MP4 films (*.mp4)|*.mp4|WebM films (*.webm)|*.webm");
    if (save_poster)
        for (int scale = kFirstPosterScale; scale <= kLastPosterScale; ++scale) {
            const std::string type =
                // TRANSLATORS: a file type of the Save dialog: a PNG picture %1 times larger (2 to
                // 4) than the screen. Keep (*.png).
                fill(translate("Poster PNG ×%1 (*.png)"), {std::to_string(scale)});
            d.filter.append("|").append(type).append("|*.png");
        }
    // After the posters, the tile, when the picture has one.
    const int tile_type =
        kFirstPosterType + (save_poster ? kLastPosterScale - kFirstPosterScale + 1 : 0);
    std::optional<Picture> tile_picture;
    if (tile) tile_picture = tile();
    // TRANSLATORS: a seamless square of the picture that repeats as tiles
    if (tile_picture) d.filter.append("|").append(translate("Tile PNG (*.png)")).append("|*.png");
    d.file_name = free_name(generic_name_.text());
    // TRANSLATORS: the Save dialog's title; %1 is the file name it proposes.
    d.title = fill(translate("Save the picture %1"), {d.file_name});
    if (auto answer = platform_.save_dialog(d)) {
        std::string path = answer->path;
        // A name without an extension is saved as BMP, under that name; ".bmp" is added
        // when there is no "." anywhere in the path.
        if (path.find('.') == std::string::npos) path += ".bmp";
        const int poster_scale = answer->type - kFirstPosterType + kFirstPosterScale;
        if (tile_picture && answer->type == tile_type)
            write_picture(*tile_picture, path, true);
        else if (save_poster && poster_scale >= kFirstPosterScale &&
                 poster_scale <= kLastPosterScale)
            save_poster(path, poster_scale);
        else if (takes_name && takes_name(path))
            save_as_other(path);
        else
            write_picture(image_, path, true);
        const std::size_t sep = path.find_last_of('/');
        directory_.set_caption(sep == std::string::npos ? "./" : path.substr(0, sep + 1));
    }
}

void SavedPictures::open() {
    OpenDialog d;
    d.initial_directory = directory_.caption();
    d.default_extension = "bmp";
    const auto chosen_path = platform_.open_dialog(d);
    if (!chosen_path) return;
    // A large picture takes seconds to decode: the window is painted meanwhile.
    Picture bitmap;
    const Crop crop{image_.width(), image_.height()};
    const Colour background = background_;
    platform_.run_aside([&] { bitmap = read_picture(*chosen_path, background, crop); });
    image_.draw(0, 0, bitmap);
    if (on_opened) on_opened();
}

}  // namespace velimo
