// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/saved_pictures.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "base/error.h"
#include "base/text.h"
#include "formats/picture_files.h"
#include "storage/atomic_file.h"

namespace velimo {

namespace {
bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

std::optional<std::string> real_path(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string r(real);
    std::free(real);
    return r;
}

// The file is in the folder or below it, every link followed.
bool in_folder(const std::string& path, const std::string& folder) {
    const auto file = real_path(path), directory = real_path(folder);
    if (!file || !directory) return false;
    const std::string prefix = *directory == "/" ? "/" : *directory + "/";
    return file->size() > prefix.size() && file->compare(0, prefix.size(), prefix) == 0;
}

// `base` and `extension` of a name: "image" and ".bmp".
std::pair<std::string, std::string> split_name(const std::string& name) {
    const std::size_t point = name.find_last_of('.');
    if (point == std::string::npos) return {name, {}};
    return {name.substr(0, point), name.substr(point)};
}

// Gives the file `from` the name `to` in its directory only where no file has it: a second
// link, or (on a filesystem without them) a rename that replaces nothing. 0, or the error.
int take_name(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    if (error == EEXIST) return EEXIST;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno == EEXIST ? EEXIST : error;
}

void synchronise_directory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::string save_under_free_name(const Picture& image, const std::string& folder,
                                 const std::string& generic, bool synchronise) {
    std::string name = generic.substr(generic.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == "..") name = "image.bmp";
    if (name.find('.') == std::string::npos) name += ".bmp";
    const std::string directory = folder.ends_with('/') ? folder : folder + "/";
    const auto format = saved_format(name);
    if (!format) throw name_refused_error(directory + name);
    // A folder per child ("%u") is made at its first picture.
    ::mkdir(folder.c_str(), 0777);
    // The whole picture first, under a name of the program's own; then the free name.
    const std::string temporary = directory + temporary_name();
    try {
        write_picture_as(image, temporary, *format, synchronise);
    } catch (const Error&) {
        ::unlink(temporary.c_str());
        throw creation_error(directory + name);
    }
    const auto [base, extension] = split_name(name);
    int refused = 0;  // why a name could not be taken, other than its being taken already
    for (long long k = 0; k < 1000000; ++k) {
        const std::string candidate = k == 0 ? name : base + "_" + std::to_string(k) + extension;
        const int taken = take_name(temporary, directory + candidate);
        if (taken == EEXIST) continue;
        if (taken != 0) {
            refused = taken;
            break;
        }
        ::unlink(temporary.c_str());
        if (synchronise) synchronise_directory(folder);
        return candidate;
    }
    ::unlink(temporary.c_str());
    throw creation_error(directory + name, refused);
}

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
    open_file(*chosen_path);
}

std::vector<std::string> folder_pictures(const std::string& folder) {
    struct Found {
        std::string path;
        timespec time;
    };
    std::vector<Found> found;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return {};
    const std::string directory = folder.ends_with('/') ? folder : folder + "/";
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat s {};
        if (::fstatat(::dirfd(d), name.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(s.st_mode))
            continue;
        found.push_back({directory + name, s.st_mtim});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.time.tv_sec != b.time.tv_sec) return a.time.tv_sec > b.time.tv_sec;
        if (a.time.tv_nsec != b.time.tv_nsec) return a.time.tv_nsec > b.time.tv_nsec;
        return a.path < b.path;
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (Found& f : found) paths.push_back(std::move(f.path));
    return paths;
}

void SavedPictures::open_in(const std::string& folder) {
    const auto chosen_path = platform_.choose_picture(folder_pictures(folder));
    if (!chosen_path) return;
    if (!in_folder(*chosen_path, folder))
        throw Error("EFOpenError",
                    fill(translate("Velimo opens only the pictures of %1."), {folder}));
    open_file(*chosen_path);
}

void SavedPictures::open_file(const std::string& chosen) {
    const std::optional<std::string> chosen_path = chosen;
    // A large picture takes seconds to decode: the window is painted meanwhile.
    Picture bitmap;
    const Crop crop{image_.width(), image_.height()};
    const Colour background = background_;
    platform_.run_aside([&] { bitmap = read_picture(*chosen_path, background, crop); });
    image_.draw(0, 0, bitmap);
    if (on_opened) on_opened();
}

}  // namespace velimo
