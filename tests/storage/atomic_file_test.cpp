// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "formats/bmp.h"
#include "support/private_space.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::mode_of;
using test::names;
using test::write;

TEST(CarefulWrites, NewFilesFollowTheUmaskReplacedFilesKeepTheirMode) {
    test::TempDir dir;
    const mode_t before = ::umask(077);
    EXPECT_TRUE(write_atomic_file(dir.file("neuf"), "a", 1));
    EXPECT_EQ(mode_of(dir.file("neuf")), 0600u);
    ::umask(022);
    EXPECT_TRUE(write_atomic_file(dir.file("neuf2"), "a", 1));
    EXPECT_EQ(mode_of(dir.file("neuf2")), 0644u);
    write(dir.file("partage"), "x");
    ::chmod(dir.file("partage").c_str(), 0664);
    ::umask(077);
    EXPECT_TRUE(write_atomic_file(dir.file("partage"), "yz", 2, true));
    EXPECT_EQ(mode_of(dir.file("partage")), 0664u);
    EXPECT_EQ(contents(dir.file("partage")), "yz");
    ::umask(before);
}

TEST(CarefulWrites, ASymbolicLinkIsWrittenThroughAndStays) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("vrai"));
    write(dir.file("vrai/velimo.prm"), "ancien");
    std::filesystem::create_symlink("vrai/velimo.prm", dir.file("lien"));
    std::filesystem::create_symlink(dir.file("lien"), dir.file("lien2"));  // a chain
    EXPECT_TRUE(write_atomic_file(dir.file("lien2"), "neuf", 4));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("lien")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("lien2")));
    EXPECT_EQ(contents(dir.file("vrai/velimo.prm")), "neuf");
    EXPECT_EQ(names(dir.file("vrai")), std::vector<std::string>{"velimo.prm"});
    // A link to a file not there yet makes the file.
    std::filesystem::create_symlink("vrai/plus_tard.bmp", dir.file("pendant"));
    EXPECT_TRUE(write_atomic_file(dir.file("pendant"), "b", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("pendant")));
    EXPECT_EQ(contents(dir.file("vrai/plus_tard.bmp")), "b");
}

TEST(CarefulWrites, AWritableFileInAReadOnlyDirectoryIsRewrittenInPlace) {
    test::TempDir dir;
    write(dir.file("velimo.prm"), "ancien contenu");
    ::chmod(dir.file("velimo.prm").c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_EXIT(
        {
            test::without_privileges();
            const bool written = write_atomic_file(dir.file("velimo.prm"), "neuf", 4, true);
            // A new file there cannot be made at all.
            const bool refuse = !write_atomic_file(dir.file("autre"), "x", 1);
            ::_exit(written && refuse && contents(dir.file("velimo.prm")) == "neuf" &&
                            names(dir.path()) == std::vector<std::string>{"velimo.prm"}
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CarefulWrites, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    Picture image(300, 200, 0x123456);
    write_bmp(image, dir.file("~100.bmp"));
    const std::string before = contents(dir.file("~100.bmp"));
    image.set_pixel(5, 5, 0xFFFFFF);
    EXPECT_EXIT(
        {
            // Files may not grow beyond 64 KiB: the picture's 240 KB stop part-way.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 64 << 10;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                write_bmp(image, dir.file("~100.bmp"), true);
                ::_exit(2);
            } catch (const Error& e) {
                if (e.text() != "Impossible de créer le fichier " + dir.file("~100.bmp"))
                    ::_exit(3);
            }
            ::_exit(contents(dir.file("~100.bmp")) == before &&
                            names(dir.path()) == std::vector<std::string>{"~100.bmp"}
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CarefulWrites, WhatIsNotARegularFileIsNeverOpened) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("tube").c_str(), 0666), 0);
    std::filesystem::create_directory(dir.file("dossier"));
    std::filesystem::create_symlink(dir.file("tube"), dir.file("vers_tube"));
    EXPECT_EXIT(
        {
            ::alarm(10);  // a hang ends the test
            for (const char* name : {"tube", "dossier", "vers_tube"}) {
                AtomicFile f(dir.file(name));
                if (f.ok() || !f.not_regular()) ::_exit(1);
                std::vector<char> bytes;
                if (read_file(dir.file(name), bytes, 100) != ReadResult::not_regular) ::_exit(2);
            }
            std::vector<char> bytes;
            if (read_file(dir.file("absent"), bytes, 100) != ReadResult::missing) ::_exit(3);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- Faults at the system calls, where a real one cannot be made ----

// The write layer's system calls, given back at the end of the test.
class Faults {
public:
    Faults() : saved_(file_calls()) { reset_calls(); }
    ~Faults() { file_calls() = saved_; }
    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;

    // A new name in a directory (a named or an unnamed file) is refused with this error.
    static inline int creation_error = 0;
    // Files opened for writing take this many bytes, then refuse more with ENOSPC.
    static inline long long bytes_allowed = -1;
    // What happened, in order: "fsync file", "fsync directory", "rename", …
    static inline std::vector<std::string> journal;

    static void reset_calls() {
        creation_error = 0;
        bytes_allowed = -1;
        journal.clear();
    }
    static bool creation(int flags) {
        return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    }
    static ssize_t limit(std::size_t size) {
        if (bytes_allowed < 0) return static_cast<ssize_t>(size);
        const auto n = std::min<long long>(bytes_allowed, static_cast<long long>(size));
        bytes_allowed -= n;
        if (n == 0) errno = ENOSPC;
        return n == 0 ? -1 : static_cast<ssize_t>(n);
    }
    static void inject_creation_and_write() {
        FileCalls& a = file_calls();
        a.openat = [](int d, const char* c, int f, mode_t m) {
            if (creation_error && creation(f)) {
                errno = creation_error;
                return -1;
            }
            return ::openat(d, c, f, m);
        };
        a.write = [](int fd, const void* p, std::size_t n) {
            const ssize_t allowed = limit(n);
            return allowed < 0 ? allowed : ::write(fd, p, static_cast<std::size_t>(allowed));
        };
        a.pwrite = [](int fd, const void* p, std::size_t n, off_t o) {
            const ssize_t allowed = limit(n);
            return allowed < 0 ? allowed : ::pwrite(fd, p, static_cast<std::size_t>(allowed), o);
        };
        a.fallocate = [](int fd, off_t d, off_t n) {
            if (bytes_allowed >= 0 && n > bytes_allowed) return ENOSPC;
            return ::posix_fallocate(fd, d, n);
        };
    }

private:
    FileCalls saved_;
};

bool is_directory(int fd) {
    struct stat state {};
    return ::fstat(fd, &state) == 0 && S_ISDIR(state.st_mode);
}

struct RefusedCreationCase {
    int error;
    bool in_place;  // the file is rewritten in place
};

TEST(CarefulWrites, OnlyADirectoryThatRefusesNewNamesLeadsToAnInPlaceRewrite) {
    // A directory that refuses a new name (no write access, a read-only mount) leaves only the
    // file itself to write; any other failure (a full disk, no inodes, a name too long, no
    // descriptors left) is reported and the old file stays whole, even where writing the
    // file itself would fail part-way.
    const std::vector<RefusedCreationCase> cases = {
        {EACCES, true},  {EPERM, true},   {EROFS, true},         {ENOSPC, false}, {EDQUOT, false},
        {EMFILE, false}, {ENFILE, false}, {ENAMETOOLONG, false}, {EIO, false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string old_name(100000, 'a');
        write(dir.file("dessin.bmp"), old_name);
        Faults f;
        Faults::inject_creation_and_write();
        Faults::creation_error = c.error;
        Faults::bytes_allowed = c.in_place ? -1 : 30000;
        const std::string fresh(200000, 'n');
        const bool written =
            write_atomic_file(dir.file("dessin.bmp"), fresh.data(), fresh.size(), true);
        EXPECT_EQ(written, c.in_place) << std::strerror(c.error);
        EXPECT_TRUE(contents(dir.file("dessin.bmp")) == (c.in_place ? fresh : old_name))
            << std::strerror(c.error);
        EXPECT_EQ(names(dir.path()), std::vector<std::string>{"dessin.bmp"})
            << std::strerror(c.error);
    }
}

TEST(CarefulWrites, AModeTheFilesystemCannotHoldIsNoFailure) {
    // vfat and exfat refuse most modes.
    test::TempDir dir;
    write(dir.file("dessin.bmp"), "ancien");
    Faults f;
    file_calls().fchmod = [](int, mode_t) {
        errno = EPERM;
        return -1;
    };
    EXPECT_TRUE(write_atomic_file(dir.file("dessin.bmp"), "neuf", 4, true));
    EXPECT_EQ(contents(dir.file("dessin.bmp")), "neuf");
    EXPECT_TRUE(write_atomic_file(dir.file("nouveau.bmp"), "n", 1));
    EXPECT_EQ(contents(dir.file("nouveau.bmp")), "n");
}

TEST(CarefulWrites, TheDirectoryReachesTheDiskAfterTheRenameWhenAsked) {
    test::TempDir dir;
    write(dir.file("velimo.prm"), "ancien");
    Faults f;
    FileCalls& a = file_calls();
    a.fsync = [](int fd) {
        Faults::journal.push_back(is_directory(fd) ? "fsync directory" : "fsync file");
        return ::fsync(fd);
    };
    a.renameat = [](int d1, const char* x, int d2, const char* y) {
        Faults::journal.push_back("rename");
        return ::renameat(d1, x, d2, y);
    };
    EXPECT_TRUE(write_atomic_file(dir.file("velimo.prm"), "neuf", 4, true));
    EXPECT_EQ(Faults::journal,
              (std::vector<std::string>{"fsync file", "rename", "fsync directory"}));
    // A history picture is not synced at all.
    Faults::journal.clear();
    EXPECT_TRUE(write_atomic_file(dir.file("~100.bmp"), "x", 1, false));
    EXPECT_EQ(Faults::journal, std::vector<std::string>{"rename"});
}

// ---- Real filesystems: a private tmpfs ----

TEST(CarefulWrites, AFullDiskWithoutInodesKeepsTheOldPictureWhole) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    test::TempDir dir;
    // A saved picture (synced) and a history picture, each over an older one, on a filesystem
    // with neither a block nor an inode left: the new picture is four times the old one.
    for (const char* name : {"dessin.bmp", "~100.bmp"}) {
        const int r = test::in_a_child([&] {
            if (!test::enter_private_space() ||
                !test::mount_tmpfs(dir.path(), "size=512k,nr_inodes=64"))
                return 10;
            const std::string target = dir.file(name);
            write_bmp(Picture(100, 100, colours::red), target);
            const std::string before = contents(target);
            const int filler =
                ::open(dir.file("plein").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ::close(filler);
            test::fill_inodes(dir.path());
            test::fill_blocks(dir.file("plein"));
            const std::vector<std::string> names_before = names(dir.path());
            try {
                write_bmp(Picture(200, 200, colours::green), target, name[0] == 'd');
                return 11;
            } catch (const Error& e) {
                if (e.text() != "Impossible de créer le fichier " + target +
                                    " : il n'y a plus de place sur le disque.")
                    return 12;
            }
            if (contents(target) != before) return 13;
            if (names(dir.path()) != names_before) return 14;
            // Space freed: the same write goes through.
            ::unlink(dir.file("plein").c_str());
            ::unlink(dir.file("inode-0").c_str());
            write_bmp(Picture(200, 200, colours::green), target, name[0] == 'd');
            return read_bmp(target).pixel(150, 150) == colours::green ? 0 : 15;
        });
        EXPECT_EQ(r, 0) << name;
    }
}

TEST(CarefulWrites, AnInPlaceRewriteReservesItsSpaceFirstAndCutsToSizeLast) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    test::TempDir dir;
    const int r = test::in_a_child([&] {
        if (!test::enter_private_space() || !test::mount_tmpfs(dir.path(), "size=1m,mode=0755"))
            return 10;
        // A directory that refuses new names to its user, and a picture in it they may write.
        const std::string dir_text = dir.file("lecture");
        ::mkdir(dir_text.c_str(), 0755);
        const std::string target = dir_text + "/dessin.bmp";
        write_bmp(Picture(100, 100, colours::red), target);  // 40 KB
        ::chmod(target.c_str(), 0666);
        const std::string before = contents(target);
        test::fill_blocks(dir.file("plein"), 100 << 10);  // 100 KB left
        test::without_privileges();
        // 640 KB do not fit: refused before a byte is written.
        try {
            write_bmp(Picture(400, 400, colours::green), target, true);
            return 11;
        } catch (const Error& e) {
            if (e.text() != "Impossible de créer le fichier " + target +
                                " : il n'y a plus de place sur le disque.")
                return 12;
        }
        if (contents(target) != before) return 13;
        // 80 KB fit; then a smaller picture leaves the file at its own size.
        write_bmp(Picture(100, 200, colours::green), target, true);
        if (read_bmp(target).pixel(50, 150) != colours::green) return 14;
        write_bmp(Picture(10, 10, colours::navy), target, true);
        if (contents(target).size() != 54 + 10 * 10 * 4) return 15;
        if (names(dir_text) != std::vector<std::string>{"dessin.bmp"}) return 16;
        return mode_of(target) == 0666 ? 0 : 17;
    });
    EXPECT_EQ(r, 0);
}

TEST(CarefulWrites, ABindMountedFileIsWrittenInPlace) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    test::TempDir dir;
    write(dir.file("source.prm"), "ancien");
    write(dir.file("velimo.prm"), "cache");
    const int r = test::in_a_child([&] {
        if (!test::enter_private_space()) return 10;
        if (::mount(dir.file("source.prm").c_str(), dir.file("velimo.prm").c_str(), nullptr,
                    MS_BIND, nullptr) != 0)
            return 11;
        if (!write_atomic_file(dir.file("velimo.prm"), "neuf", 4, true)) return 12;
        if (contents(dir.file("velimo.prm")) != "neuf") return 13;
        return names(dir.path()) == std::vector<std::string>{"source.prm", "velimo.prm"} ? 0 : 14;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(contents(dir.file("source.prm")), "neuf");
}

// ---- Names and temporaries ----

TEST(CarefulWrites, NamesUpToTheLimitAreWritten) {
    test::TempDir dir;
    for (std::size_t length : {249u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'd') + ".bmp";
        EXPECT_TRUE(write_atomic_file(dir.file(name), "neuf", 4)) << length;
        EXPECT_TRUE(write_atomic_file(dir.file(name), "encore", 6)) << length;
        EXPECT_EQ(contents(dir.file(name)), "encore") << length;
    }
    EXPECT_EQ(names(dir.path()).size(), 3u);
}

TEST(CarefulWrites, AKilledWriteLeavesNoTemporaryBehind) {
    test::TempDir dir;
    write(dir.file("dessin.bmp"), "ancien");
    const int r = test::in_a_child([&] {
        AtomicFile f(dir.file("dessin.bmp"));
        const std::string half(1 << 20, 'n');
        f.write(half.data(), half.size());
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    EXPECT_EQ(r, 128 + SIGKILL);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"dessin.bmp"});
    EXPECT_EQ(contents(dir.file("dessin.bmp")), "ancien");
}

TEST(CarefulWrites, WithoutUnnamedFilesTheTemporaryHasAShortNameAndGoes) {
    // Filesystems without unnamed files (vfat, some network ones) get a named temporary.
    test::TempDir dir;
    const std::string name = std::string(251, 'd') + ".bmp";
    Faults f;
    static std::vector<std::string> made;
    made.clear();
    file_calls().openat = [](int d, const char* c, int fl, mode_t m) {
        if ((fl & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (fl & O_CREAT) made.push_back(c);
        return ::openat(d, c, fl, m);
    };
    EXPECT_TRUE(write_atomic_file(dir.file(name), "neuf", 4, true));
    EXPECT_EQ(contents(dir.file(name)), "neuf");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{name});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(is_temporary(made[0])) << made[0];
}

// ---- Owners, links, set-id bits: real users ----

mode_t type_and_mode(const std::string& path) {
    struct stat state {};
    return ::lstat(path.c_str(), &state) == 0 ? state.st_mode : 0;
}

struct stat stat_of(const std::string& path) {
    struct stat state {};
    ::stat(path.c_str(), &state);
    return state;
}

TEST(CarefulWrites, AReplacedFileKeepsItsOwnerGroupAndHardLinksAndLosesItsSetIdBits) {
    VELIMO_REQUIRE_ROOT();
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    // Root writes a user's file: the user keeps it.
    write(dir.file("a.bmp"), "ancien");
    ::chown(dir.file("a.bmp").c_str(), test::kUserA, test::kSharedGroup);
    ::chmod(dir.file("a.bmp").c_str(), 0640);
    EXPECT_TRUE(write_atomic_file(dir.file("a.bmp"), "neuf", 4));
    EXPECT_EQ(stat_of(dir.file("a.bmp")).st_uid, test::kUserA);
    EXPECT_EQ(stat_of(dir.file("a.bmp")).st_gid, test::kSharedGroup);
    EXPECT_EQ(mode_of(dir.file("a.bmp")), 0640u);
    // A file with another name (a hard link): both names keep showing one file.
    write(dir.file("b.bmp"), "ancien");
    ::link(dir.file("b.bmp").c_str(), dir.file("autre_nom.bmp").c_str());
    EXPECT_TRUE(write_atomic_file(dir.file("b.bmp"), "neuf", 4, true));
    EXPECT_EQ(contents(dir.file("autre_nom.bmp")), "neuf");
    EXPECT_EQ(stat_of(dir.file("b.bmp")).st_ino, stat_of(dir.file("autre_nom.bmp")).st_ino);
    // Set-user-id, set-group-id and sticky bits are never carried onto the new file.
    write(dir.file("c.bmp"), "ancien");
    ::chmod(dir.file("c.bmp").c_str(), 07755);
    EXPECT_TRUE(write_atomic_file(dir.file("c.bmp"), "neuf", 4));
    EXPECT_EQ(mode_of(dir.file("c.bmp")), 0755u);
    // A user in the file's group writes another user's shared file: the owner cannot be
    // given to a new file, so the file itself is rewritten.
    write(dir.file("d.bmp"), "ancien contenu");
    ::chown(dir.file("d.bmp").c_str(), test::kUserA, test::kSharedGroup);
    ::chmod(dir.file("d.bmp").c_str(), 0664);
    const ino_t inode = stat_of(dir.file("d.bmp")).st_ino;
    const int r = test::in_a_child([&] {
        if (!test::become(test::kUserB, test::kUserB, {test::kSharedGroup})) return 10;
        return write_atomic_file(dir.file("d.bmp"), "neuf", 4, true) ? 0 : 11;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(contents(dir.file("d.bmp")), "neuf");
    EXPECT_EQ(stat_of(dir.file("d.bmp")).st_uid, test::kUserA);
    EXPECT_EQ(stat_of(dir.file("d.bmp")).st_gid, test::kSharedGroup);
    EXPECT_EQ(stat_of(dir.file("d.bmp")).st_ino, inode);
    EXPECT_EQ(names(dir.path()),
              (std::vector<std::string>{"a.bmp", "autre_nom.bmp", "b.bmp", "c.bmp", "d.bmp"}));
}

struct LinkCase {
    const char* name;
    mode_t shared_mode;  // the directory that holds the link
    uid_t shared_owner;
    uid_t link_owner;
    bool followed;
};

TEST(CarefulWrites, LinksAreFollowedOnlyWhereTheKernelWouldFollowThem) {
    VELIMO_REQUIRE_ROOT();
    // A writes through links to a file of their own. In a sticky directory that everyone may
    // write (/tmp), the kernel follows only links of the follower or of the directory's owner.
    const std::vector<LinkCase> cases = {
        {"B's link in a sticky shared directory", 01777, 0, test::kUserB, false},
        {"A's own link there", 01777, 0, test::kUserA, true},
        {"the directory owner's link there", 01777, test::kUserC, test::kUserC, true},
        {"B's link, directory not sticky", 0777, 0, test::kUserB, true},
        {"B's link, sticky but only group-writable", 01775, 0, test::kUserB, true},
    };
    for (const auto& c : cases) {
        for (bool chained : {false, true}) {
            test::TempDir dir;
            ::chmod(dir.path().c_str(), 0755);
            const std::string home_dir = dir.file("maison");
            ::mkdir(home_dir.c_str(), 0755);
            ::chown(home_dir.c_str(), test::kUserA, test::kUserA);
            const std::string precious = home_dir + "/precieux";
            write(precious, "precieux");
            ::chown(precious.c_str(), test::kUserA, test::kUserA);
            const std::string shared = dir.file("partage");
            ::mkdir(shared.c_str(), 0755);
            ::chmod(shared.c_str(), c.shared_mode);
            ::chown(shared.c_str(), c.shared_owner, c.shared_owner);
            const std::string link = shared + "/dessin.bmp";
            ::symlink(precious.c_str(), link.c_str());
            ::lchown(link.c_str(), c.link_owner, c.link_owner);
            // Or A's own link, in A's home, leading to that link.
            std::string written_through = link;
            if (chained) {
                written_through = home_dir + "/raccourci.bmp";
                ::symlink(link.c_str(), written_through.c_str());
                ::lchown(written_through.c_str(), test::kUserA, test::kUserA);
            }
            const int r = test::in_a_child([&] {
                if (!test::become(test::kUserA, test::kUserA)) return 10;
                try {
                    write_bmp(Picture(4, 4, colours::green), written_through, true);
                    return 0;
                } catch (const Error& e) {
                    return e.text() == "Impossible de créer le fichier " + written_through ? 1 : 12;
                }
            });
            const std::string what = std::string(c.name) + (chained ? ", through A's link" : "");
            EXPECT_EQ(r, c.followed ? 0 : 1) << what;
            EXPECT_EQ(contents(precious) == "precieux", !c.followed) << what;
            EXPECT_TRUE(S_ISLNK(type_and_mode(link))) << what;
            EXPECT_EQ(stat_of(precious).st_uid, test::kUserA) << what;
        }
    }
}

}  // namespace
}  // namespace velimo
