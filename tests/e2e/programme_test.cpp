// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a real X server, driven with xdotool as a person would: strokes,
// keys, the quit button; then a soak of 10 000 pointer and key events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/editeur.h"
#include "storage/bmp.h"
#include "support/fake_platform.h"
#include "support/repertoire.h"

extern char** environ;

namespace velimo {
namespace {

using namespace std::chrono_literals;

// The program under test; VELIMO_E2E_PROGRAMME and VELIMO_E2E_CONSTRUCTION put another build's
// program and build tree in its place (to see a test fail on an earlier version).
std::string executable() {
    const char* autre = std::getenv("VELIMO_E2E_PROGRAMME");
    return autre && *autre ? autre : VELIMO_EXECUTABLE;
}
std::string construction() {
    const char* autre = std::getenv("VELIMO_E2E_CONSTRUCTION");
    return autre && *autre ? autre : VELIMO_CONSTRUCTION;
}

bool disponible(const char* programme) {
    return std::system((std::string("command -v ") + programme + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with its output (standard and error) into a file, in this environment
// (by default the test's own).
pid_t lance(const std::vector<std::string>& args, const std::string& sortie = "/dev/null",
            char* const* environnement = environ) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environnement) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// What a command writes on its standard output.
std::string sortie_de(const std::string& commande) {
    std::string texte;
    if (FILE* f = popen(commande.c_str(), "r")) {
        char tampon[256];
        while (std::fgets(tampon, sizeof tampon, f)) texte += tampon;
        pclose(f);
    }
    return texte;
}

// A display number that no X server holds, from `debut` on.
int affichage_libre(int debut) {
    int n = debut;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        ++n;
    return n;
}

// Waits for the process to end; its exit status, or -1 if it is still running at the end.
int attend(pid_t pid, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        int etat = 0;
        if (waitpid(pid, &etat, WNOHANG) == pid) return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128;
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

int xdotool(const std::string& commandes) {
    return std::system(("xdotool " + commandes + " >/dev/null 2>&1").c_str());
}

// What xdotool prints, one word a line (window ids).
std::vector<std::string> xdotool_lit(const std::string& commandes) {
    std::vector<std::string> r;
    if (FILE* f = ::popen(("xdotool " + commandes + " 2>/dev/null").c_str(), "r")) {
        char ligne[256];
        while (std::fgets(ligne, sizeof ligne, f)) {
            std::string l(ligne);
            while (!l.empty() && (l.back() == '\n' || l.back() == ' ')) l.pop_back();
            if (!l.empty()) r.push_back(l);
        }
        ::pclose(f);
    }
    return r;
}

// The focus reaches the window within the delay.
bool focus_sur(const std::string& fenetre, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        if (xdotool_lit("getwindowfocus") == std::vector<std::string>{fenetre}) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::vector<std::string> fenetres_velimo() {
    return xdotool_lit("search --onlyvisible --name '^Velimo$'");
}

// A history picture, read once the program's writer has put it there: the release does not
// wait for the disk, so the file comes a moment after it. Read again until `voulu` holds or
// five seconds have passed; what was read last.
Picture image_ecrite(const std::string& chemin, const std::function<bool(const Picture&)>& voulu) {
    const auto fin = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        try {
            Picture p = lit_bmp(chemin);
            if (voulu(p) || std::chrono::steady_clock::now() >= fin) return p;
        } catch (const std::exception&) {
            if (std::chrono::steady_clock::now() >= fin) return Picture();
        }
        std::this_thread::sleep_for(50ms);
    }
}

bool fichier_ecrit(const std::string& chemin) {
    const auto fin = std::chrono::steady_clock::now() + 5s;
    while (!std::filesystem::exists(chemin) && std::chrono::steady_clock::now() < fin)
        std::this_thread::sleep_for(50ms);
    return std::filesystem::exists(chemin);
}

// The program's window, once it shows.
std::string fenetre_de(pid_t pid, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        const auto f = xdotool_lit("search --all --onlyvisible --pid " + std::to_string(pid) +
                                   " --name '^Velimo$'");
        if (!f.empty()) return f.front();
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// A window of that name appears within the delay.
bool fenetre(const std::string& nom, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        if (xdotool("search --onlyvisible --name '^" + nom + "$'") == 0) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

long memoire_max_ko(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmHWM:", 0) == 0) return std::stol(l.substr(6));
    return -1;
}

class EndToEnd : public ::testing::Test {
protected:
    std::string ecran_ = "1920x1080";
    pid_t xvfb_ = -1;
    pid_t gestionnaire_ = -1;  // the window manager, when the test starts one
    test::RepertoireTemporaire dir;
    std::string programme;

    void SetUp() override {
        if (!disponible("Xvfb") || !disponible("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs both): the program "
                            "is not run under a real X server";
        // A display number that no server holds (from VELIMO_AFFICHAGE_MIN where the machine
        // hands out ranges); the server keeps its screen settings when its clients come and go,
        // and is not reset when the last program ends: the next one may be starting.
        const char* minimum = std::getenv("VELIMO_AFFICHAGE_MIN");
        const std::string affichage = ":" + std::to_string(affichage_libre(
                                                minimum ? std::atoi(minimum)
                                                        : 90 + static_cast<int>(getpid() % 100)));
        xvfb_ = lance(
            {"Xvfb", affichage, "-screen", "0", ecran_ + "x24", "-nolisten", "tcp", "-noreset"});
        ASSERT_GT(xvfb_, 0);
        setenv("DISPLAY", affichage.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_RUNTIME_DIR", dir.chemin().c_str(), 1);
        for (int i = 0; i < 100 && xdotool("getmouselocation") != 0; ++i)
            std::this_thread::sleep_for(50ms);
        // The program in a directory of its own: its settings and history stay there.
        programme = dir.fichier("velimo");
        std::filesystem::copy_file(executable(), programme);
        std::filesystem::permissions(programme, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        if (gestionnaire_ > 0) {
            kill(gestionnaire_, SIGTERM);
            attend(gestionnaire_, 5s);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            attend(xvfb_, 5s);
        }
    }
    pid_t demarre() {
        const pid_t pid = lance({programme}, dir.fichier("sortie.txt"));
        EXPECT_TRUE(fenetre("Velimo", 20s)) << "the window did not appear";
        std::this_thread::sleep_for(500ms);
        return pid;
    }
    // A freehand stroke with the left button.
    static void trait(int x0, int y0, int x1, int y1) {
        std::ostringstream c;
        c << "mousemove " << x0 << " " << y0 << " sleep 0.1 mousedown 1";
        for (int i = 1; i <= 10; ++i)
            c << " mousemove " << x0 + (x1 - x0) * i / 10 << " " << y0 + (y1 - y0) * i / 10;
        c << " sleep 0.1 mouseup 1 sleep 0.3";
        xdotool(c.str());
    }
    // Openbox manages the windows from now on.
    bool gestionnaire_de_fenetres() {
        gestionnaire_ = lance({"openbox"}, dir.fichier("openbox.txt"));
        for (int i = 0; i < 100; ++i) {
            if (sortie_de("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
                std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The Velimo window's place and size: x, y, width, height.
    static std::vector<int> geometrie_fenetre() {
        const std::string g = sortie_de(
            "xdotool search --onlyvisible --name '^Velimo$' getwindowgeometry 2>/dev/null");
        int x = -1, y = -1, w = -1, h = -1;
        const auto p = g.find("Position:"), t = g.find("Geometry:");
        if (p != std::string::npos) std::sscanf(g.c_str() + p, "Position: %d,%d", &x, &y);
        if (t != std::string::npos) std::sscanf(g.c_str() + t, "Geometry: %dx%d", &w, &h);
        return {x, y, w, h};
    }
    // Waits until the window has this geometry.
    static bool fenetre_en(const std::vector<int>& attendu, std::chrono::milliseconds delai) {
        const auto fin = std::chrono::steady_clock::now() + delai;
        while (std::chrono::steady_clock::now() < fin) {
            if (geometrie_fenetre() == attendu) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Return into the question once it has the keyboard.
    static void repond_oui() {
        for (int i = 0; i < 50; ++i) {
            if (sortie_de("xdotool getwindowfocus getwindowname 2>/dev/null") == "Confirmation\n")
                break;
            std::this_thread::sleep_for(100ms);
        }
        xdotool("key Return");
    }
    // The middle of the non-black pixels of a picture: where a rosette is centred.
    static std::pair<double, double> milieu(const Picture& p) {
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.pixel(x, y) != couleurs::noir) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        return n ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
    }
    // Esc until the quit question shows, then "Oui".
    static bool quitte_par_le_clavier() {
        for (int i = 0; i < 4; ++i) {
            xdotool("key Escape");
            if (fenetre("Confirmation", 15s)) return xdotool("key Return") == 0;
        }
        return false;
    }
};

TEST_F(EndToEnd, StrokesKeysHistoryAndTheQuitButton) {
    const pid_t pid = demarre();
    // A stroke in "rosace" (24 petals around the screen's centre, 960, 540).
    trait(1100, 540, 1160, 560);
    ASSERT_TRUE(fichier_ecrit(dir.fichier("~100.bmp")));
    const Picture premier =
        image_ecrite(dir.fichier("~100.bmp"), [](const Picture&) { return true; });
    int images = 0;
    for (int k = 0; k < 24; ++k) {
        const double theta = M_PI / 2 + k * M_PI / 12;
        const int x = 960 + int(std::lround(140 * std::sin(theta)));
        const int y = 540 + int(std::lround(140 * std::cos(theta)));
        images += premier.pixel(x, y) == couleurs::vert;
    }
    EXPECT_EQ(images, 24) << "the stroke's rotated images";
    // E: a new picture; another stroke; its snapshot holds only that stroke.
    xdotool("key e sleep 0.3");
    trait(700, 300, 760, 330);
    const Picture second = image_ecrite(dir.fichier("~101.bmp"), [](const Picture& p) {
        return p.pixel(700, 300) != couleurs::noir;
    });
    EXPECT_EQ(second.pixel(1100, 540), couleurs::noir);
    EXPECT_NE(second.pixel(700, 300), couleurs::noir);
    // F8 shows the first picture again: a right click writes what is shown into the ring.
    xdotool("key F8 sleep 0.3 mousemove 500 200 click 3 sleep 0.5 key space sleep 0.3");
    const Picture montree = image_ecrite(dir.fichier("~101.bmp"), [](const Picture& p) {
        return p.pixel(1100, 540) == couleurs::vert;
    });
    EXPECT_EQ(montree.pixel(1100, 540), couleurs::vert);
    EXPECT_EQ(montree.pixel(700, 300), couleurs::noir);

    const long ko = memoire_max_ko(pid);
    std::printf("peak resident memory at 1920x1080: %.1f MB\n", ko / 1024.0);
    RecordProperty("peak_rss_mb", std::to_string(ko / 1024));
    EXPECT_LE(ko, 120 * 1024);

    // "Quit" on the tool panel (docked at the bottom, its content centred: shift 271).
    xdotool("mousemove " + std::to_string(1156 + 271 + 24) + " " + std::to_string(948 + 22 + 14) +
            " click 1");
    ASSERT_TRUE(fenetre("Confirmation", 15s));
    xdotool("key Return");
    EXPECT_EQ(attend(pid, 20s), 0);
    std::string lignes =
        "10\r\n0\r\n0\r\nfalse\r\n4227327\r\n" + dir.chemin() + "\r\nimage.bmp\r\n";
    for (int i = 0; i < 13; ++i) lignes += "\r\n";
    EXPECT_EQ(test::contenu(dir.fichier("velimo.prm")), lignes);
}

TEST_F(EndToEnd, TenThousandEventsLeaveItAliveAndResponsive) {
    const pid_t pid = demarre();
    const std::vector<std::string> touches = {"e",     "p",  "c",  "k",  "m",    "space", "Left",
                                              "Right", "F8", "F9", "F1", "1",    "5",     "9",
                                              "q",     "h",  "w",  "x",  "ctrl", "Up"};
    std::mt19937 g(4);
    const auto debut = std::chrono::steady_clock::now();
    int evenements = 0;
    while (evenements < 10000 && std::chrono::steady_clock::now() - debut < 240s) {
        std::ostringstream lot;
        for (int i = 0; i < 250; ++i, ++evenements) {
            const int choix = int(g() % 10);
            if (choix < 6)
                lot << " mousemove " << g() % 1920 << " " << g() % 900;
            else if (choix < 8)
                lot << " mousedown " << (g() % 4 ? 1 : 3) << " mouseup 1 mouseup 3";
            else
                lot << " key " << touches[g() % touches.size()];
        }
        xdotool(lot.str());
        ASSERT_EQ(kill(pid, 0), 0) << "the program ended after " << evenements << " events";
    }
    std::printf("%d events in %.1f s\n", evenements,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    EXPECT_EQ(evenements, 10000);
    EXPECT_EQ(attend(pid, 1s), -1) << "the program ended";
    // Responsive: the quit question comes and the program ends.
    EXPECT_TRUE(quitte_par_le_clavier());
    EXPECT_EQ(attend(pid, 60s), 0);
    if (attend(pid, 0s) == -1) kill(pid, SIGKILL);
}

TEST_F(EndToEnd, ASecondStartInTheSameDirectoryBringsTheFirstToTheFrontAndEnds) {
    // The program in a directory whose name is not UTF-8: its files are found there.
    const std::string ici = dir.fichier("d\xe9j\xe0/");
    std::filesystem::create_directory(ici);
    std::filesystem::copy_file(executable(), ici + "velimo");
    std::filesystem::permissions(ici + "velimo", std::filesystem::perms::owner_all);
    const pid_t premier = lance({ici + "velimo"});
    const std::string fenetre_premier = fenetre_de(premier, 20s);
    ASSERT_FALSE(fenetre_premier.empty());
    std::this_thread::sleep_for(500ms);
    trait(1100, 540, 1160, 560);
    EXPECT_TRUE(fichier_ecrit(ici + "~100.bmp"));
    // Another Velimo, with files of its own, comes over it and takes the focus.
    const pid_t autre = lance({programme});
    const std::string fenetre_autre = fenetre_de(autre, 20s);
    ASSERT_FALSE(fenetre_autre.empty());
    std::this_thread::sleep_for(500ms);
    xdotool("windowraise " + fenetre_autre + " windowfocus " + fenetre_autre);
    ASSERT_TRUE(focus_sur(fenetre_autre, 10s));
    ASSERT_EQ(fenetres_velimo(), (std::vector<std::string>{fenetre_premier, fenetre_autre}));
    // A second start where the first runs (a double click on the menu entry): no window of its
    // own, the first one in front with the focus, status 0.
    const pid_t second = lance({ici + "velimo"}, dir.fichier("second.txt"));
    EXPECT_EQ(attend(second, 10s), 0);
    if (attend(second, 0s) == -1) kill(second, SIGKILL);
    EXPECT_TRUE(focus_sur(fenetre_premier, 10s)) << "the first window did not come to the front";
    // Both windows still there, the first on top (windows come bottom to top).
    EXPECT_EQ(fenetres_velimo(), (std::vector<std::string>{fenetre_autre, fenetre_premier}));
    // The first one's ring is its own: the second start drew nothing into it.
    EXPECT_FALSE(std::filesystem::exists(ici + "~101.bmp"));
    kill(autre, SIGKILL);
    attend(autre, 5s);
    // A program that was killed never blocks the next start.
    kill(premier, SIGKILL);
    attend(premier, 5s);
    const pid_t apres = lance({ici + "velimo"}, dir.fichier("apres.txt"));
    EXPECT_FALSE(fenetre_de(apres, 20s).empty())
        << "the next start did not show its window: " << test::contenu(dir.fichier("apres.txt"))
        << " status " << attend(apres, 0s);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(quitte_par_le_clavier());
    EXPECT_EQ(attend(apres, 20s), 0);
    if (attend(apres, 0s) == -1) kill(apres, SIGKILL);
}

TEST_F(EndToEnd, AnInstalledCopyKeepsItsFilesInTheUsersDirectoriesEvenForRoot) {
    // Installed with a prefix of its own; run by a user who may write the program's directory
    // (root may write any).
    const std::string prefixe = dir.fichier("prefixe");
    ASSERT_EQ(std::system(
                  ("cmake --install '" + construction() + "' --prefix '" + prefixe + "' >/dev/null")
                      .c_str()),
              0);
    const std::string maison = dir.fichier("maison");
    std::filesystem::create_directory(maison);
    // The user's environment for this test alone.
    struct Environnement {
        std::vector<std::pair<std::string, std::optional<std::string>>> avant;
        void pose(const char* nom, const char* valeur) {
            const char* v = std::getenv(nom);
            avant.emplace_back(nom, v ? std::optional<std::string>(v) : std::nullopt);
            valeur ? setenv(nom, valeur, 1) : unsetenv(nom);
        }
        ~Environnement() {
            for (const auto& [nom, v] : avant)
                v ? setenv(nom.c_str(), v->c_str(), 1) : unsetenv(nom.c_str());
        }
    } environnement;
    environnement.pose("HOME", maison.c_str());
    environnement.pose("XDG_STATE_HOME", nullptr);
    environnement.pose("XDG_CONFIG_HOME", nullptr);
    std::filesystem::permissions(prefixe + "/bin", std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    const pid_t pid = lance({prefixe + "/bin/velimo"});
    ASSERT_FALSE(fenetre_de(pid, 20s).empty());
    std::this_thread::sleep_for(500ms);
    trait(1100, 540, 1160, 560);
    EXPECT_TRUE(quitte_par_le_clavier());
    EXPECT_EQ(attend(pid, 20s), 0);
    if (attend(pid, 0s) == -1) kill(pid, SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(maison + "/.local/state/velimo/~100.bmp"));
    EXPECT_TRUE(std::filesystem::exists(maison + "/.config/velimo/velimo.prm"));
    std::vector<std::string> a_cote;
    for (const auto& f : std::filesystem::directory_iterator(prefixe + "/bin"))
        a_cote.push_back(f.path().filename().string());
    EXPECT_EQ(a_cote, std::vector<std::string>{"velimo"});
}

TEST_F(EndToEnd, UnderAWindowManagerItFollowsTheScreenAndClosesWithTheQuestion) {
    if (!disponible("openbox") || !disponible("xrandr") || !disponible("xprop"))
        GTEST_SKIP() << "openbox or xrandr is missing (scripts/setup installs them)";
    ASSERT_TRUE(gestionnaire_de_fenetres());
    const pid_t pid = demarre();
    EXPECT_TRUE(fenetre_en({0, 0, 1920, 1080}, 10s));
    // The screen shrinks under it, as a laptop's lid closing on a larger monitor.
    std::system(
        "xrandr --newmode velimo_1280 74.25 1280 1390 1430 1650 720 725 730 750 "
        ">/dev/null 2>&1; xrandr --addmode screen velimo_1280 >/dev/null 2>&1; "
        "xrandr --output screen --mode velimo_1280 --fb 1280x720 >/dev/null 2>&1");
    ASSERT_TRUE(fenetre_en({0, 0, 1280, 720}, 10s)) << "the window did not follow the screen";
    std::this_thread::sleep_for(500ms);
    // A stroke near the new centre: the picture is the new size, the rosette around its middle.
    trait(700, 360, 720, 370);
    ASSERT_TRUE(std::filesystem::exists(dir.fichier("~100.bmp")));
    const Picture image = lit_bmp(dir.fichier("~100.bmp"));
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 720);
    const auto [mx, my] = milieu(image);
    EXPECT_NEAR(mx, 640, 1.5);
    EXPECT_NEAR(my, 360, 1.5);
    // Alt+F4 asks "Quitter ?"; no, and the program goes on.
    xdotool("key alt+F4");
    ASSERT_TRUE(fenetre("Confirmation", 15s)) << "closing did not ask";
    xdotool("key Escape");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(attend(pid, 0ms), -1) << "the program ended without the question";
    // "Quit", where the panel laid out for 1280 pixels puts it.
    test::FakePlatform p;
    p.largeur = 1280;
    p.hauteur = 720;
    p.repertoire = dir.chemin();
    Editeur plan(p);
    plan.demarre();
    const Controle& quit = plan.controles.bouton_quitter;
    const int x = quit.left() + quit.width() / 2;
    const int y = plan.controles.panneau_outils.top() + quit.top() + quit.height() / 2;
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    ASSERT_TRUE(fenetre("Confirmation", 15s)) << "Quit is not where the panel shows it";
    repond_oui();
    EXPECT_EQ(attend(pid, 20s), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.fichier("velimo.prm")));
}

class EndToEndDeuxEcrans : public EndToEnd {
protected:
    EndToEndDeuxEcrans() { ecran_ = "2560x1024"; }
};

TEST_F(EndToEndDeuxEcrans, OnTwoMonitorsItFillsTheOneItIsStartedOn) {
    if (!disponible("xrandr")) GTEST_SKIP() << "xrandr is missing (scripts/setup installs it)";
    // Two monitors side by side; the pointer on the right one when the program starts.
    std::system(
        "xrandr --setmonitor gauche 1280/338x1024/270+0+0 none >/dev/null 2>&1; "
        "xrandr --setmonitor droite 1280/338x1024/270+1280+0 screen >/dev/null 2>&1");
    if (sortie_de("xrandr --listmonitors").find("Monitors: 2") == std::string::npos)
        GTEST_SKIP() << "this X server does not take two monitors";
    xdotool("mousemove 1800 500");
    const pid_t pid = demarre();
    EXPECT_TRUE(fenetre_en({1280, 0, 1280, 1024}, 10s));
    // The pointer's moves are that monitor's: a stroke near its middle, in its picture.
    trait(1280 + 700, 512, 1280 + 720, 522);
    ASSERT_TRUE(std::filesystem::exists(dir.fichier("~100.bmp")));
    const Picture image = lit_bmp(dir.fichier("~100.bmp"));
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 1024);
    const auto [mx, my] = milieu(image);
    EXPECT_NEAR(mx, 640, 1.5);
    EXPECT_NEAR(my, 512, 1.5);
    EXPECT_GT(image.pixel(700, 512), 0u);
    // "Quitter ?" puts the pointer left of that monitor's middle.
    xdotool("key Escape");
    ASSERT_TRUE(fenetre("Confirmation", 15s));
    EXPECT_NE(sortie_de("xdotool getmouselocation").find("x:1870 y:512"), std::string::npos);
    repond_oui();
    EXPECT_EQ(attend(pid, 20s), 0);
}

TEST(Display, ADisplayThatDoesNotAnswerGivesTheProgramsMessage) {
    test::RepertoireTemporaire dir;
    const std::string sortie = dir.fichier("sortie.txt");
    std::vector<std::string> variables = {
        "PATH=/usr/bin:/bin", "HOME=" + dir.chemin(), "XDG_RUNTIME_DIR=" + dir.chemin(),
        "DISPLAY=:" + std::to_string(affichage_libre(340 + static_cast<int>(getpid() % 50)))};
    for (bool wayland : {false, true}) {
        if (wayland) variables.back() = "WAYLAND_DISPLAY=velimo-personne";
        std::vector<char*> env;
        for (auto& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        const pid_t pid = lance({VELIMO_EXECUTABLE}, sortie, env.data());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(attend(pid, 30s), 1) << variables.back();
        const std::string texte = test::contenu(sortie);
        EXPECT_EQ(texte.rfind("Velimo : ", 0), 0u) << texte;
        EXPECT_EQ(texte.find("failed to start"), std::string::npos) << texte;
        // It names the display that does not answer.
        if (!wayland) {
            EXPECT_NE(texte.find(variables.back()), std::string::npos) << texte;
        }
    }
}

}  // namespace
}  // namespace velimo
