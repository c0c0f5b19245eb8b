// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture file, drawn onto the picture as "Ouvrir" and the history do it: a
// file that starts as a PNG is named .png, anything else .bmp; one input in two is named the
// other way round, as a user may.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error.h"
#include "editor/editor.h"
#include "storage/picture_files.h"
#include "support/fake_platform.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string base = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                                    std::string("velimo-fuzz-") + std::to_string(getpid());
    static test::FakePlatform* pf = [] {
        auto* p = new test::FakePlatform;
        p->width = 64;
        p->height = 48;
        return p;
    }();
    static Editor* e = [] {
        auto* ed = new Editor(*pf);
        ed->resize(64, 48);
        return ed;
    }();
    const bool png_signature = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool inverse = size > 0 && (data[size - 1] & 1);
    const std::string path = base + (png_signature != inverse ? ".png" : ".bmp");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        if (png_name(path)) {
            pf->open_paths = {path};
            e->rooms().saved_pictures.open();
        } else {
            e->rooms().history.draw_file(path);
        }
    } catch (const Error& err) {
        // The only failure a file may cause is one of the program's messages.
        const std::string t = err.text();
        if (t != "Image bitmap incorrecte" && t != "Image PNG incorrecte" &&
            t != "Image trop grande (maximum 16384 × 16384)")
            __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
