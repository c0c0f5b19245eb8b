// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the parameter file, read into the controls as at start-up.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/error.h"
#include "editor/editor.h"
#include "support/fake_platform.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string directory = [] {
        std::string d = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                        std::string("velimo-fuzz-") + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d + "/";
    }();
    std::FILE* f = std::fopen((directory + "velimo.prm").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    test::FakePlatform pf;
    pf.width = 32;
    pf.height = 24;
    pf.directory = directory;
    Editor e(pf);
    e.parts().settings.file = directory + "velimo.prm";
    e.parts().settings.pictures_directory = directory;
    try {
        e.parts().settings.load();
    } catch (const Error& err) {
        const std::string t = err.text();
        if (t.find("n'est pas une valeur entière correcte") == std::string::npos) __builtin_trap();
    }
    // The values read are written back as a confirmed quit would.
    e.parts().settings.save();
    return 0;
}
