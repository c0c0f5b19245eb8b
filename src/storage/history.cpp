// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/history.h"

#include <algorithm>

#include "base/numbers.h"
#include "storage/bmp.h"
#include "storage/locations.h"

namespace velimo {

History::History(Picture& image, const Colour& background, Label& before_label, Label& after_label,
                 Label& file_label, Platform& platform)
    : image_(image),
      background_(background),
      before_(before_label),
      after_(after_label),
      file_label_(file_label),
      platform_(platform) {}

std::string History::counters() const {
    return to_text(current) + "/" + to_text(last);
}

std::string History::file(int index) const {
    return directory + "~" + to_text(100 + index) + ".bmp";
}

void History::reset() {
    current = -1;
    last = -1;
    before_.set_caption(counters());
    after_.set_caption(" -> " + counters());
    current_file.clear();
}

void History::prepare() {
    no_directory_ = !make_directory(directory, 0700);
}

void History::snapshot() {
    before_.set_caption(counters());
    const int next_index = (current + 1) % 10;
    current_file = file(next_index);
    file_label_.set_caption("save " + current_file);
    if (no_directory_) {
        if (!said_)
            platform_.message("Impossible de créer le répertoire " + directory +
                              " : le dessin continue sans historique.");
        said_ = true;
        return;
    }
    // A picture that could not be written leaves the ring as it was.
    write_bmp(image_, current_file);
    current = next_index;
    last = std::min(last + 1, 9);
    after_.set_caption(" -> " + counters());
}

void History::previous() {
    before_.set_caption(counters());
    --current;
    if (current < 0) current = last;
    current_file = file(current);
    draw_file(current_file);
    after_.set_caption("!! -> " + counters());
}

void History::next() {
    before_.set_caption(counters());
    ++current;
    if (current > last) current = 0;
    current_file = file(current);
    draw_file(current_file);
    after_.set_caption(" -> " + counters());
}

void History::draw_file(const std::string& path) {
    if (const auto bitmap =
            read_bmp_if_present(path, background_, {image_.width(), image_.height()}))
        image_.draw(0, 0, *bitmap);
}

}  // namespace velimo
