// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's --poster, without a display: a drawing's journal drawn again at each
// scale, read where the program keeps it or where --journal says, and every failure reported with
// its status, the picture written whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/command_line.h"
#include "app/poster_command.h"
#include "base/random.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "editor/poster.h"
#include "film/film_encoder.h"
#include "formats/picture_files.h"
#include "panel/keyboard.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
#include "support/poster_drawing.h"
#include "support/private_space.h"
#include "support/temp_dir.h"

namespace velimo::test {
namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

// The program run with these arguments and only these variables (no display at all), its
// standard streams kept.
Ran run(const std::string& program, const std::vector<std::string>& arguments,
        const std::vector<std::string>& variables, const std::string& scratch) {
    const std::string out = scratch + "/.out", err = scratch + "/.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, 1);
        ::dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    Ran r;
    int state = 0;
    while (::waitpid(pid, &state, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state);
    r.out = contents(out);
    r.err = contents(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

// The files of a directory, its own names only.
std::vector<std::string> files_in(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(directory))
        names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PosterCommand : public ::testing::Test {
protected:
    TempDir dir;
    std::string journal = dir.file("dessin.journal");
    Picture live;
    std::vector<std::string> french{"PATH=/usr/bin:/bin", "HOME=" + dir.path(), "LANG=C"};
    std::vector<std::string> english{"PATH=/usr/bin:/bin", "HOME=" + dir.path(),
                                     "LANG=en_US.UTF-8"};

    // The drawing's random draws from a seed of its own, so that every run checks the same
    // poster.
    void SetUp() override {
        replace_clock(7);
        TempDir drawing_dir;
        FakePlatform pf;
        Editor e(pf);
        e.parts().history.in_background = false;
        PosterDrawing(e, pf, drawing_dir).draw();
        live = e.picture();
        write(journal, e.journal().bytes());
    }
    void TearDown() override { replace_clock(0); }
    Ran velimo(const std::vector<std::string>& arguments, bool in_english = false) {
        return run(VELIMO_EXECUTABLE, arguments, in_english ? english : french, dir.path());
    }
};

TEST_F(PosterCommand, DrawsTheJournalNTimesLargerWithoutADisplay) {
    const Ran one = velimo({"--poster", "1", "--journal", journal, dir.file("un.png")});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "");
    EXPECT_EQ(one.err, "");
    EXPECT_TRUE(read_picture(dir.file("un.png"), colours::black) == live);
    for (int scale : {2, 3}) {
        const std::string out = dir.file("affiche" + std::to_string(scale) + ".png");
        const Ran r = velimo({"--poster=" + std::to_string(scale), "--journal=" + journal, out});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const Picture poster = read_picture(out, colours::black);
        ASSERT_EQ(poster.width(), live.width() * scale);
        ASSERT_EQ(poster.height(), live.height() * scale);
        EXPECT_GE(psnr(live, reduced(poster, scale)), 25.0) << scale;
        EXPECT_TRUE(poster == *draw_poster(contents(journal), scale)) << scale;
    }
    // In the format of its name: BMP, JPEG.
    ASSERT_EQ(velimo({dir.file("affiche.bmp"), "--journal", journal, "--poster", "2"}).status, 0);
    EXPECT_EQ(read_picture(dir.file("affiche.bmp"), colours::black).width(), live.width() * 2);
    ASSERT_EQ(velimo({"--poster", "4", "--journal", journal, dir.file("affiche.jpg")}).status, 0);
    EXPECT_EQ(read_picture(dir.file("affiche.jpg"), colours::black).width(), live.width() * 4);
}

TEST_F(PosterCommand, ReadsTheJournalWhereTheProgramKeepsIt) {
    // A copy of the program in a directory of its own keeps its files beside itself.
    const std::string portable = dir.file("portable");
    ::mkdir(portable.c_str(), 0700);
    std::filesystem::copy_file(VELIMO_EXECUTABLE, portable + "/velimo");
    std::filesystem::copy_file(journal, portable + "/journal");
    Ran r = run(portable + "/velimo", {"--poster", "1", dir.file("ici.png")}, french, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_picture(dir.file("ici.png"), colours::black) == live);
    EXPECT_EQ(default_journal_path(portable + "/"), portable + "/journal");
    // An installed copy: the user's state directory.
    const std::string installed = dir.file("usr");
    std::filesystem::create_directories(installed + "/bin");
    std::filesystem::create_directories(installed + "/share/velimo");
    write(installed + "/share/velimo/installed", "");
    std::filesystem::copy_file(VELIMO_EXECUTABLE, installed + "/bin/velimo");
    std::filesystem::copy(VELIMO_LOCALE, installed + "/share/locale",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir.file("state/velimo"));
    std::filesystem::copy_file(journal, dir.file("state/velimo/journal"));
    std::vector<std::string> variables = french;
    variables.push_back("XDG_STATE_HOME=" + dir.file("state"));
    r = run(installed + "/bin/velimo", {"--poster", "2", dir.file("installe.png")}, variables,
            dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_picture(dir.file("installe.png"), colours::black).width(), live.width() * 2);
    // Where there is none: said, with the path looked at.
    std::filesystem::remove(dir.file("state/velimo/journal"));
    r = run(installed + "/bin/velimo", {"--poster", "2", dir.file("rien.png")}, variables,
            dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velimo : il n'y a pas de journal " + dir.file("state/velimo/journal") + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("rien.png")));
}

TEST_F(PosterCommand, FailuresAreReportedAndLeaveNoPicture) {
    const std::string bytes = contents(journal);
    write(dir.file("abime"), bytes.substr(0, 200) + "\x55" + bytes.substr(201));
    write(dir.file("texte"), "bonjour\n");
    write(dir.file("vide"), "velimo journal 2\n");
    ::mkdir(dir.file("dossier").c_str(), 0700);
    ::mkfifo(dir.file("tube").c_str(), 0600);
    const std::string out = dir.file("sortie.png");
    struct Case {
        std::vector<std::string> arguments;
        bool english;
        int status;
        std::string error;
    };
    const std::string try_help = "Essayez « velimo --help » pour plus d'informations.\n";
    const std::vector<Case> cases = {
        {{"--poster", "0", out},
         false,
         2,
         "velimo : --poster prend une échelle de 1 à 4, et non « 0 »\n" + try_help},
        {{"--poster", "5", out},
         false,
         2,
         "velimo : --poster prend une échelle de 1 à 4, et non « 5 »\n" + try_help},
        {{"--poster", "x", out},
         true,
         2,
         "velimo: --poster takes a scale from 1 to 4, not 'x'\n"
         "Try 'velimo --help' for more information.\n"},
        {{"--poster=", out},
         false,
         2,
         "velimo : --poster prend une échelle de 1 à 4, et non «  »\n" + try_help},
        {{"--poster"}, false, 2, "velimo : l'option « --poster » demande une valeur\n" + try_help},
        {{"--poster", "2"},
         false,
         2,
         "velimo : --poster demande le nom de l'image à écrire\n" + try_help},
        {{"--poster", "2", out, dir.file("autre.png")},
         false,
         2,
         "velimo : argument inattendu « " + dir.file("autre.png") + " »\n" + try_help},
        {{"--journal", journal, out},
         false,
         2,
         "velimo : argument inattendu « " + out + " »\n" + try_help},
        {{"--journal", journal}, false, 2, "velimo : --journal va avec --poster\n" + try_help},
        {{"--poster", "2", "--journal", journal, dir.file("affiche.gif")},
         false,
         2,
         "velimo : impossible d'enregistrer " + dir.file("affiche.gif") +
             " : le nom d'une image finit par .png, .bmp, .jpg ou .jpeg\n"},
        {{"--poster", "2", "--journal", dir.file("absent"), out},
         false,
         1,
         "velimo : il n'y a pas de journal " + dir.file("absent") + "\n"},
        {{"--poster", "2", "--journal", dir.file("absent"), out},
         true,
         1,
         "velimo: there is no journal " + dir.file("absent") + "\n"},
        {{"--poster", "2", "--journal", dir.file("dossier"), out},
         false,
         1,
         "velimo : le journal " + dir.file("dossier") + " n'est pas un fichier ordinaire\n"},
        {{"--poster", "2", "--journal", dir.file("tube"), out},
         false,
         1,
         "velimo : le journal " + dir.file("tube") + " n'est pas un fichier ordinaire\n"},
        {{"--poster", "2", "--journal", dir.file("abime"), out},
         false,
         1,
         "velimo : le journal " + dir.file("abime") + " est abîmé\n"},
        {{"--poster", "2", "--journal", dir.file("texte"), out},
         true,
         1,
         "velimo: the journal " + dir.file("texte") + " is damaged\n"},
        {{"--poster", "2", "--journal", dir.file("vide"), out},
         false,
         1,
         "velimo : le journal " + dir.file("vide") + " ne contient aucune image\n"},
        {{"--poster", "2", "--journal", journal, dir.file("manque/sortie.png")},
         false,
         1,
         "velimo : impossible d'écrire l'affiche " + dir.file("manque/sortie.png") + "\n"},
        {{"--poster", "2", "--journal", journal, dir.file("dossier.png")},
         false,
         1,
         "velimo : impossible d'écrire l'affiche " + dir.file("dossier.png") +
             " : ce n'est pas un fichier ordinaire\n"},
    };
    ::mkdir(dir.file("dossier.png").c_str(), 0700);
    const std::vector<std::string> before = files_in(dir.path());
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments) shown += " " + a;
        const Ran r = velimo(c.arguments, c.english);
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(r.err, c.error) << shown;
        EXPECT_EQ(r.out, "") << shown;
        // Nothing written, nothing left behind.
        EXPECT_EQ(files_in(dir.path()), before) << shown;
    }
    // A picture there before stays whole.
    write(out, "l'ancienne image");
    EXPECT_EQ(velimo({"--poster", "3", "--journal", dir.file("abime"), out}).status, 1);
    EXPECT_EQ(contents(out), "l'ancienne image");
}

TEST_F(PosterCommand, AFullDiskLeavesNoPartOfThePicture) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const std::string small = dir.file("petit");
    ::mkdir(small.c_str(), 0700);
    const int status = in_a_child([&] {
        if (!enter_private_space() || !mount_tmpfs(small, "size=64k")) return 10;
        write(small + "/affiche.png", "l'ancienne image");
        const Ran r = velimo({"--poster", "4", "--journal", journal, small + "/affiche.png"}, true);
        if (r.status != 1) return 11;
        if (r.err != "velimo: cannot write the poster " + small + "/affiche.png\n") return 12;
        if (contents(small + "/affiche.png") != "l'ancienne image") return 13;
        if (files_in(small) != std::vector<std::string>{"affiche.png"}) return 14;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(PosterCommand, AJournalThatCannotBeReadIsSaidSo) {
    VELIMO_REQUIRE_ROOT();
    ::chmod(journal.c_str(), 0600);
    ::chmod(dir.path().c_str(), 0777);
    const int status = in_a_child([&] {
        if (!become(kUserA, kUserA)) return 10;
        const Ran r = velimo({"--poster", "2", "--journal", journal, "/tmp/velimo-illisible.png"});
        if (r.status != 1) return 11;
        return r.err == "velimo : impossible de lire le journal " + journal + "\n" ? 0 : 12;
    });
    EXPECT_EQ(status, 0);
}

// Journals the live program cannot write, each of 20 000 entries that would take the replay
// one wait deeper each: refused as damaged, nothing written. A journal larger than any replay
// may hold is refused as too large before it is read whole.
TEST_F(PosterCommand, JournalsTheProgramCannotWriteAreRefused) {
    auto started = [&] {
        TempDir drawing_dir;
        FakePlatform pf;
        pf.directory = drawing_dir.path();
        pf.width = 64;
        pf.height = 48;
        Editor e(pf);
        e.parts().history.in_background = false;
        e.start();
        e.on_activation();
        return e.journal().bytes();
    };
    std::string questions = started(), sweeps = started();
    for (int i = 0; i < 20000; ++i) {
        questions += encode_entry({EntryKind::ask_to_quit, 0, {}, {}});
        sweeps += encode_entry({EntryKind::key, 0, {keys::letter_k, 0, 0, 0, 0}, {}});
    }
    write(dir.file("questions"), questions);
    write(dir.file("balayages"), sweeps);
    // Two noisy pictures brought back again and again, a pixel changed each time, each result
    // named again: more to keep than twice the journal.
    {
        std::string kept = started();
        const Picture a = random_picture(64, 48, 21), b = random_picture(64, 48, 22);
        kept += encode_entry({EntryKind::picture, 0, {64, 48, 0}, {compress_picture(a)}});
        kept += encode_entry({EntryKind::picture, 0, {64, 48, 0}, {compress_picture(b)}});
        for (int k = 0; k < 200; ++k) {
            const Picture& back = k % 2 ? b : a;
            kept += encode_entry({EntryKind::picture_again, 0, {k % 2 ? 2 : 1}, {}});
            Picture next = back;
            next.set_pixel(k % 64, 3, rgb(k % 256, 1, 2));
            kept +=
                encode_entry({EntryKind::picture, 0, {64, 48, 1}, {compress_picture(next, &back)}});
        }
        for (int k = 3; k < 203; ++k) kept += encode_entry({EntryKind::picture_again, 0, {k}, {}});
        write(dir.file("gardes"), kept);
    }
    // Larger than the largest journal: a sparse file of 128 MiB and one byte.
    {
        const int fd = ::open(dir.file("immense").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string head = started();
        ASSERT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
        ASSERT_EQ(::ftruncate(fd, (off_t(128) << 20) + 1), 0);
        ::close(fd);
    }
    const std::string out = dir.file("affiche.png");
    for (const auto& [name, error] :
         {std::pair<std::string, std::string>{"questions", " est abîmé\n"},
          {"balayages", " est abîmé\n"},
          {"gardes", " est trop grand\n"},
          {"immense", " est trop grand\n"}}) {
        const std::vector<std::string> before = files_in(dir.path());
        const Ran r = velimo({"--poster", "1", "--journal", dir.file(name), out});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, "velimo : le journal " + dir.file(name) + error) << name;
        EXPECT_EQ(files_in(dir.path()), before) << name;
    }
    EXPECT_EQ(velimo({"--poster", "2", "--journal", dir.file("immense"), out}, true).err,
              "velimo: the journal " + dir.file("immense") + " is too large\n");
}

// In a sticky directory everyone may write (/tmp), another user's file is never written,
// even one everyone may write: its owner could read the poster, or the picture saved. The
// user's own files and the directory's owner's are written as anywhere else.
TEST_F(PosterCommand, AnotherUsersFileInAStickyDirectoryIsNeverWritten) {
    VELIMO_REQUIRE_ROOT();
    const std::string shared = dir.file("partage");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(journal.c_str(), 0644), 0);
    const std::string theirs = shared + "/b.png";
    const std::vector<std::string> others = {theirs, shared + "/b.bmp", shared + "/b.jpg",
                                             shared + "/b.mp4"};
    // User B's files, which everyone may write; one of the directory's owner (root).
    ASSERT_EQ(in_a_child([&] {
                  if (!become(kUserB, kUserB)) return 10;
                  for (const std::string& f : others) {
                      write(f, "l'image de B");
                      if (::chmod(f.c_str(), 0666) != 0) return 11;
                  }
                  return 0;
              }),
              0);
    write(shared + "/racine.png", "l'image de root");
    ASSERT_EQ(::chmod((shared + "/racine.png").c_str(), 0666), 0);
    // User A's streams are kept where A may write.
    auto as_a = [&](const std::vector<std::string>& arguments, bool in_english = false) {
        return run(VELIMO_EXECUTABLE, arguments, in_english ? english : french, shared);
    };
    const int status = in_a_child([&] {
        if (!become(kUserA, kUserA)) return 10;
        const Ran r = as_a({"--poster", "1", "--journal", journal, theirs});
        if (r.status != 1) return 11;
        if (r.err != "velimo : impossible d'écrire l'affiche " + theirs +
                         " : le fichier appartient à un autre utilisateur\n")
            return 12;
        const Ran english = as_a({"--poster", "2", "--journal", journal, theirs}, true);
        if (english.err !=
            "velimo: cannot write the poster " + theirs + ": it belongs to another user\n")
            return 13;
        // "Sauve": each picture format, and a film.
        for (const std::string& f : others) {
            try {
                if (f.ends_with(".mp4"))
                    FilmEncoder(f, 16, 16, 1);
                else
                    write_picture(live, f, false);
                return 14;
            } catch (const Error& x) {
                if (x.text() != f + " appartient à un autre utilisateur : il n'est pas remplacé")
                    return 15;
            }
        }
        // The user's own file and the directory's owner's are written.
        if (as_a({"--poster", "1", "--journal", journal, shared + "/a.png"}).status != 0) return 16;
        if (as_a({"--poster", "1", "--journal", journal, shared + "/racine.png"}).status != 0)
            return 17;
        return 0;
    });
    EXPECT_EQ(status, 0);
    for (const std::string& f : others) EXPECT_EQ(contents(f), "l'image de B") << f;
    EXPECT_TRUE(read_picture(shared + "/a.png", colours::black) == live);
    EXPECT_TRUE(read_picture(shared + "/racine.png", colours::black) == live);
    // No temporary left behind.
    EXPECT_EQ(files_in(shared), (std::vector<std::string>{"a.png", "b.bmp", "b.jpg", "b.mp4",
                                                          "b.png", "racine.png"}));
}

// A long drawing on a terminal shows its progress on one line, which ends before anything
// else is said; elsewhere nothing.
TEST_F(PosterCommand, ItsProgressOnOneLineOfTheTerminal) {
    std::ostringstream out, err;
    PosterRequest request{2, journal, dir.file("suivie.png")};
    request.progress_after = std::chrono::milliseconds(0);
    ASSERT_EQ(make_poster(request, "fr", err, true), 0);
    const std::string line = err.str();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.substr(0, 1), "\r");
    EXPECT_NE(line.find("velimo : dessin de l'affiche… "), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    std::ostringstream quiet;
    ASSERT_EQ(make_poster(request, "fr", quiet, false), 0);
    EXPECT_EQ(quiet.str(), "");
}

}  // namespace
}  // namespace velimo::test
