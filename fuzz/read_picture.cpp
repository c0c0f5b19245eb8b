// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture file, drawn onto the picture as "Ouvrir" and the history do it: a
// file that starts as a PNG is named .png, one that starts as a JPEG .jpg, anything else
// .bmp; one input in two is named otherwise (a PNG or a JPEG .bmp, anything else .png or
// .jpg), as a user may.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error.h"
#include "editor/editor.h"
#include "formats/picture_files.h"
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
    const bool jpeg_signature = size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    const bool inverse = size > 0 && (data[size - 1] & 1);
    const bool other = size > 0 && (data[size - 1] & 2);
    const char* name = png_signature ? ".png" : jpeg_signature ? ".jpg" : ".bmp";
    if (inverse) name = png_signature || jpeg_signature ? ".bmp" : other ? ".jpg" : ".png";
    const std::string path = base + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        if (read_format(path) != PictureFormat::bmp) {
            pf->open_paths = {path};
            e->parts().saved_pictures.open();
        } else {
            e->parts().history.draw_file(path);
        }
    } catch (const Error& err) {
        // The only failure a file may cause is one of the program's messages, naming it.
        const std::string t = err.text();
        bool known = false;
        for (const char* message :
             {"Image bitmap incorrecte : le fichier ", "Image PNG incorrecte : le fichier ",
              "Image JPEG incorrecte : le fichier ",
              "Image trop grande (maximum 16384 × 16384) : le fichier ",
              "Velimo ouvre les images BMP, PNG et JPEG : le fichier "})
            known = known || t.rfind(message + path + " ", 0) == 0;
        if (!known) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
