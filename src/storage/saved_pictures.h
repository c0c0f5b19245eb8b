// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture under a free name in the last directory, and opening a picture file
// onto it.
#pragma once

#include <string>

#include "base/colour.h"
#include "base/platform.h"
#include "panel/controls.h"
#include "pixels/picture.h"

namespace velimo {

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
    // The save dialog on a free name; the picture written where the user says, as PNG for
    // a ".png" name, as BMP otherwise.
    void save();
    // The open dialog; the chosen file drawn onto the picture at (0, 0), only the part that
    // lies on the picture being read.
    void open();

private:
    std::string path_in_directory(const std::string& name) const;

    Picture& image_;
    const Colour& background_;
    Label& directory_;
    const Field& generic_name_;
    Platform& platform_;
};

}  // namespace velimo
