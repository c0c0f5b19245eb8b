// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/colour_dialog.h"

#include <cstdio>

namespace velimo {

std::optional<Colour> ColourDialog::open() {
    const auto c = platform_.choose_colour(last, custom_values());
    if (!c) return std::nullopt;
    last = *c & 0xFFFFFF;
    return last;
}

void ColourDialog::add_custom_colours(Colour menu_colour) {
    // The form the dialog reads them in: at least six upper-case hexadecimal digits of the
    // $00BBGGRR value.
    auto text = [](char letter, Colour c) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c));
        return std::string("Color") + letter + "=" + hex;
    };
    auto& l = custom_colours;
    l.push_back(text('A', menu_colour));
    l.push_back("ColorB=DAFEE7");
    l.push_back("ColorC=D9FAFF");
    l.push_back("ColorD=FFE0B3");
    l.push_back(text('E', rgb(253, 234, 225)));
    l.push_back(text('F', rgb(236, 225, 253)));
    l.push_back(text('G', rgb(251, 225, 253)));
    l.push_back(text('H', rgb(255, 245, 221)));
    l.push_back(text('I', rgb(255, 128, 64)));
    l.push_back(text('J', rgb(255, 240, 138)));
    l.push_back(text('K', rgb(100, 193, 255)));
    l.push_back(text('L', rgb(106, 196, 255)));
    l.push_back(text('M', rgb(250, 198, 173)));
    l.push_back(text('N', rgb(220, 200, 251)));
    l.push_back(text('O', rgb(183, 251, 249)));
    l.push_back(text('P', rgb(245, 216, 176)));
}

std::vector<Colour> ColourDialog::custom_values() const {
    std::vector<Colour> r;
    for (const std::string& t : custom_colours) {
        const auto equals = t.find('=');
        Colour c = colours::black;
        if (equals != std::string::npos) {
            try {
                c = static_cast<Colour>(std::stoul(t.substr(equals + 1), nullptr, 16)) & 0xFFFFFF;
            } catch (...) {
            }
        }
        r.push_back(c);
    }
    return r;
}

void ColourDialog::save(StateWriter& w) const {
    w.number(last);
    w.number(static_cast<std::int64_t>(custom_colours.size()));
    for (const std::string& c : custom_colours) w.text(c);
}

void ColourDialog::load(StateReader& r) {
    last = static_cast<Colour>(r.number(0, UINT32_MAX));
    custom_colours.resize(static_cast<std::size_t>(r.number(0, 64)));
    for (std::string& c : custom_colours) c = r.text(1024);
}

}  // namespace velimo
