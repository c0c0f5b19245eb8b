// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture under a free name in the last directory, and opening a picture file
// onto it.
#pragma once

#include <functional>
#include <optional>

#include <string>
#include <vector>

#include "base/colour.h"
#include "base/platform.h"
#include "panel/controls.h"
#include "pixels/picture.h"

namespace velimo {

// Writes the picture into `folder` (made when it is missing) under the first free name of
// those the save dialog proposes from `generic` (its last part alone: the name itself, else
// base_1.ext, base_2.ext, …; ".bmp" added to a name with no "."), in the format of that name,
// and gives the name. A name is taken only where no file has it, at the moment the whole
// picture takes it: programs saving into one folder at once never write over each other's
// pictures. Raises `name_refused_error` for a name of no picture format, `creation_error`
// when the folder cannot be written.
std::string save_under_free_name(const Picture& image, const std::string& folder,
                                 const std::string& generic, bool synchronise);

// The pictures a folder holds for the gallery, newest first (by modification time, then by
// name): its regular files, not links, not hidden (the program's temporaries among them).
std::vector<std::string> folder_pictures(const std::string& folder);

class SavedPictures {
public:
    // The directory label shows the directory of the last save; the generic name field
    // gives the names proposed; pixels a picture file leaves undefined or transparent open in
    // the background colour.
    SavedPictures(Picture& image, const Colour& background, Label& directory,
                  const Field& generic_name, Platform& platform);

    // A file name, free in the directory of the label, derived from the generic name:
    // the name itself, else base_1.ext, base_2.ext, …
    std::string free_name(const std::string& generic);
    // The save dialog on a free name; the picture written where the user says, in the format
    // of its name (BMP, PNG or JPEG; BMP without an extension); a name of another extension
    // is refused, unless `takes_name` takes it.
    void save();
    // The open dialog; the chosen file drawn onto the picture at (0, 0), only the part that
    // lies on the picture being read.
    void open();
    // The same, for the pictures of `folder` alone, chosen in the gallery; a file elsewhere
    // (through a link too) is refused.
    void open_in(const std::string& folder);

    // A name the save dialog returns that this takes (a film's): it is saved so instead of
    // as a picture.
    std::function<bool(const std::string& path)> takes_name;
    std::function<void(const std::string& path)> save_as_other;
    // The types "Poster PNG ×2" to "×4" of the save dialog, once this is given: the picture
    // drawn again that many times larger, saved in the format of its name.
    std::function<void(const std::string& path, int scale)> save_poster;
    // The seamless tile of the picture when there is one (in the tiles' symmetry): the type
    // "Tile PNG" of the save dialog then saves it, in the format of its name.
    std::function<std::optional<Picture>()> tile;
    // Called after a picture was opened onto the drawing.
    std::function<void()> on_opened;

private:
    void open_file(const std::string& path);
    std::string path_in_directory(const std::string& name) const;

    Picture& image_;
    const Colour& background_;
    Label& directory_;
    const Field& generic_name_;
    Platform& platform_;
};

}  // namespace velimo
