// SPDX-License-Identifier: GPL-3.0-or-later
// Velimo's speed beside the references a C++ engineer would reach for, in the same run:
// each case prints the median of its repetitions for ours and for the reference, and the
// ratio (reference time / our time: above 1, ours is faster).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "engine/hasard.h"
#include "fenetre.h"
#include "references.h"
#include "storage/bmp.h"
#include "storage/images.h"
#include "support/fake_platform.h"
#include "support/fichiers_images.h"
#include "support/repertoire.h"

using namespace velimo;

namespace {

constexpr int W = 1920, H = 1080;

// 10 000 segments of 5 to 300 pixels starting anywhere on the screen.
const std::vector<Journal::Trait>& segments(int largeur, PenMode mode) {
    static std::map<std::pair<int, int>, std::vector<Journal::Trait>> cache;
    auto& v = cache[{largeur, static_cast<int>(mode)}];
    if (v.empty()) {
        std::mt19937 g(12345);
        std::uniform_real_distribution<double> angle(0, 2 * M_PI);
        for (int i = 0; i < 10000; ++i) {
            const int x = int(g() % W), y = int(g() % H), l = 5 + int(g() % 296);
            const double a = angle(g);
            v.push_back({x, y, x + int(std::lround(l * std::cos(a))),
                         y + int(std::lround(l * std::sin(a))), 0x3060C0, largeur, mode});
        }
    }
    return v;
}

void lignes_nous(benchmark::State& state, int largeur, PenMode mode) {
    Picture p(W, H, couleurs::noir);
    p.set_pen_width(largeur);
    p.set_pen_mode(mode);
    p.set_pen_colour(0x3060C0);
    const auto& segs = segments(largeur, mode);
    for (auto _ : state) {
        for (const auto& s : segs) {
            p.move_to(s.x0, s.y0);
            p.line_to(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(p.bits());
    }
}

void lignes_ref(benchmark::State& state, int largeur, PenMode mode) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    const auto& segs = segments(largeur, mode);
    for (auto _ : state) {
        bench::lignes_qpainter(img, segs);
        benchmark::DoNotOptimize(img.constBits());
    }
}

// The floor of a line row: the very pixels our primitive covers, precomputed as spans (row,
// first, last) in the order the primitive visits the rows, touched by a plain loop.
struct Plage {
    int y, x0, x1;  // x1 excluded
};

const std::vector<std::vector<Plage>>& plages(int largeur, PenMode mode) {
    static std::map<std::pair<int, int>, std::vector<std::vector<Plage>>> cache;
    auto& v = cache[{largeur, static_cast<int>(mode)}];
    if (!v.empty()) return v;
    Picture brouillon(W, H, couleurs::noir);
    brouillon.set_pen_width(largeur);
    brouillon.set_pen_colour(couleurs::blanc);
    for (const auto& s : segments(largeur, mode)) {
        brouillon.take_dirty();
        brouillon.move_to(s.x0, s.y0);
        brouillon.line_to(s.x1, s.y1);
        const Rect d = brouillon.take_dirty();
        std::vector<Plage> p;
        for (int y = d.top; y < d.bottom; ++y) {
            std::uint32_t* row = brouillon.ligne(y);
            for (int x = d.left; x < d.right;) {
                if (row[x] == en_pixel(couleurs::noir)) {
                    ++x;
                    continue;
                }
                int fin = x;
                while (fin < d.right && row[fin] != en_pixel(couleurs::noir)) {
                    row[fin] = en_pixel(couleurs::noir);
                    ++fin;
                }
                p.push_back({y, x, fin});
                x = fin;
            }
        }
        // A thin line visits its rows from its start.
        if (largeur <= 1 && s.y1 < s.y0) std::reverse(p.begin(), p.end());
        v.push_back(std::move(p));
    }
    return v;
}

void lignes_plancher(benchmark::State& state, int largeur, PenMode mode) {
    Picture p(W, H, couleurs::noir);
    const auto& toutes = plages(largeur, mode);
    const std::uint32_t c = en_pixel(0x3060C0);
    avec_mode(mode, [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (auto _ : state) {
            for (const auto& segment : toutes)
                for (const Plage& s : segment) {
                    std::uint32_t* row = p.ligne(s.y);
                    for (int x = s.x0; x < s.x1; ++x) row[x] = rop<M>(c, row[x]);
                }
            benchmark::DoNotOptimize(p.bits());
        }
    });
}

// ---- Flood fills ----

// Black, or black crossed by white lines, 2 500 at 1920 × 1080 (four times as many, twice as
// long, at 3840 × 2160): a few thousand small regions.
Picture image_regions(bool petites, int w = W, int h = H) {
    Picture p(w, h, couleurs::noir);
    if (!petites) return p;
    std::mt19937 g(99);
    p.set_pen_colour(couleurs::blanc);
    const int echelle = w / W;
    for (int i = 0; i < 2500 * echelle * echelle; ++i) {
        const int x = int(g() % unsigned(w)), y = int(g() % unsigned(h));
        p.move_to(x, y);
        p.line_to(x + (int(g() % 400) - 200) * echelle, y + (int(g() % 400) - 200) * echelle);
    }
    return p;
}

std::vector<Point> graines(const Picture& p, bool petites) {
    if (!petites) return {{p.width() / 2, p.height() / 2}};
    std::vector<Point> r;
    std::mt19937 g(7);
    while (r.size() < 300) {
        const Point t{int(g() % unsigned(p.width())), int(g() % unsigned(p.height()))};
        if (p.pixel(t.x, t.y) != couleurs::blanc) r.push_back(t);
    }
    return r;
}

// One pass of fills over the seeds, the colours alternating so that each fill has work.
void passe(Picture& p, const std::vector<Point>& seeds, FillStyle style) {
    for (const Point& s : seeds) {
        const Couleur c = p.pixel(s.x, s.y);
        p.set_brush_colour(c == 0x000001 ? 0x000002 : 0x000001);
        p.flood_fill(s.x, s.y, style == FillStyle::surface ? c : couleurs::blanc, style);
    }
}

void remplissage_nous(benchmark::State& state, bool petites, FillStyle style) {
    Picture p = image_regions(petites);
    const auto seeds = graines(p, petites);
    for (auto _ : state) {
        passe(p, seeds, style);
        benchmark::DoNotOptimize(p.bits());
    }
}

void remplissage_ref(benchmark::State& state, bool petites, FillStyle style) {
    // The fills ours does, recorded once, done by OpenCV on the same pixels: one pass of fills
    // per iteration, as ours. After a first pass the colours go back and forth, so the two
    // passes after it are recorded and take turns from the pixels the first one left.
    Picture p = image_regions(petites);
    const auto seeds = graines(p, petites);
    passe(p, seeds, style);
    std::vector<std::int32_t> pixels(p.bits(), p.bits() + std::size_t(W) * H);
    Journal j;
    p.journalise(&j);
    passe(p, seeds, style);
    const std::size_t premiere = j.remplissages.size();
    const Picture apres_une = p;
    passe(p, seeds, style);
    p.journalise(nullptr);
    const std::vector<Journal::Remplissage> passes[2] = {
        {j.remplissages.begin(), j.remplissages.begin() + std::ptrdiff_t(premiere)},
        {j.remplissages.begin() + std::ptrdiff_t(premiere), j.remplissages.end()}};
    // OpenCV leaves the pixels ours leaves, pass after pass, or the row is not comparable.
    const Picture* const attendues[2] = {&apres_une, &p};
    for (int k = 0; k < 2; ++k) {
        bench::remplissages_opencv(pixels, W, H, passes[k]);
        if (!std::equal(pixels.begin(), pixels.end(), attendues[k]->bits(),
                        [](std::int32_t a, std::uint32_t b) { return std::uint32_t(a) == b; })) {
            state.SkipWithError("OpenCV's fills differ from ours");
            return;
        }
    }
    int tour = 0;
    for (auto _ : state) {
        bench::remplissages_opencv(pixels, W, H, passes[tour]);
        tour ^= 1;
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The floor of a fill row: the very runs our fills set, recorded over two passes (the colours
// alternate from one pass to the next, as in the case), written by a plain loop in the same
// order, the passes taking turns.
void remplissage_plancher(benchmark::State& state, bool petites, FillStyle style) {
    Picture p = image_regions(petites);
    const auto seeds = graines(p, petites);
    Journal j;
    j.avec_plages = true;
    p.journalise(&j);
    passe(p, seeds, style);
    const std::size_t premiere = j.plages.size();
    passe(p, seeds, style);
    p.journalise(nullptr);
    const std::vector<Journal::Plage> passes[2] = {
        {j.plages.begin(), j.plages.begin() + std::ptrdiff_t(premiere)},
        {j.plages.begin() + std::ptrdiff_t(premiere), j.plages.end()}};
    Picture q = image_regions(petites);
    std::uint32_t* pixels = q.ligne(0);
    int tour = 0;
    for (auto _ : state) {
        for (const Journal::Plage& s : passes[tour]) {
            std::uint32_t* row = pixels + std::size_t(s.y) * W;
            for (int x = s.x0; x < s.x1; ++x) row[x] = s.couleur;
        }
        tour ^= 1;
        benchmark::DoNotOptimize(pixels);
    }
}

// ---- One freehand move event ----

struct Trace {
    test::FakePlatform pf;
    test::RepertoireTemporaire dir;
    std::unique_ptr<Editeur> e;
    Trace(int petales, int tours) {
        pf.repertoire = dir.chemin();
        e = std::make_unique<Editeur>(pf);
        e->demarre();
        e->controles.choix_symetrie.choisis(Symetrie::rosace);
        e->controles.champ_petales.set_texte(std::to_string(petales));
        e->controles.case_spirale.set_cochee(tours > 1);
        e->controles.champ_tours.set_texte(std::to_string(tours));
        e->controles.champ_facteur.set_texte("975");
        e->controles.champ_epaisseur.set_texte("10");
        e->controles.case_ombre_1.set_cochee(true);
        e->controles.champ_largeur_ombre.set_texte("12");
        e->controles.champ_clones.set_texte("3");
    }
    void un_deplacement() { e->trace({1100, 600}, {1110, 605}, PenMode::copy, 0x40A0E0); }
};

void trace_nous(benchmark::State& state, int petales, int tours) {
    Trace t(petales, tours);
    const auto avant = t.e->rendu.peintre().images_peintes();
    for (auto _ : state) {
        t.un_deplacement();
        benchmark::DoNotOptimize(t.e->image.bits());
    }
    state.counters["images"] = double(t.e->rendu.peintre().images_peintes() - avant) /
                               double(std::max<std::int64_t>(state.iterations(), 1));
}

void trace_ref(benchmark::State& state) {
    Trace t(24, 20);
    Journal j;
    t.e->image.journalise(&j);
    t.un_deplacement();
    t.e->image.journalise(nullptr);
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (auto _ : state) {
        bench::lignes_qpainter(img, j.traits);
        benchmark::DoNotOptimize(img.constBits());
    }
}

// ---- Colouring sweep ----

struct Balayage {
    test::FakePlatform pf;
    test::RepertoireTemporaire dir;
    std::unique_ptr<Editeur> e;
    Picture depart;
    explicit Balayage(Symetrie symetrie, int w = W, int h = H) : depart(image_regions(true, w, h)) {
        pf.repertoire = dir.chemin();
        pf.largeur = w;
        pf.hauteur = h;
        e = std::make_unique<Editeur>(pf);
        e->demarre();
        e->controles.choix_symetrie.choisis(symetrie);
    }
    void un() {
        e->image.draw(0, 0, depart);
        pf.pointeur = {777 * depart.width() / W, 555 * depart.height() / H};
        fixe_graine(2024);
        e->historique.courant = e->historique.dernier = -1;
        e->lance_coloriage();
    }
};

void balayage_nous(benchmark::State& state, Symetrie symetrie, int w, int h) {
    Balayage b(symetrie, w, h);
    for (auto _ : state) b.un();
}

void balayage_ref(benchmark::State& state, Symetrie symetrie, int w, int h) {
    Balayage b(symetrie, w, h);
    Journal j;
    b.e->image.journalise(&j);
    b.un();
    b.e->image.journalise(nullptr);
    for (auto _ : state) {
        std::vector<std::int32_t> pixels(b.depart.bits(), b.depart.bits() + std::size_t(w) * h);
        bench::remplissages_opencv(pixels, w, h, j.remplissages);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- History snapshot ----

// The writing itself, on this thread: what the writer's thread does for each stroke.
void wb_nous(benchmark::State& state) {
    Balayage b(Symetrie::quatre_quarts);
    b.e->historique.en_fond = false;
    b.e->image.draw(0, 0, b.depart);
    for (auto _ : state) {
        b.e->historique.courant = -1;
        b.e->historique.instantane();
    }
}

void wb_ref(benchmark::State& state) {
    Balayage b(Symetrie::quatre_quarts);
    b.e->image.draw(0, 0, b.depart);
    const std::vector<char> octets = encode_bmp(b.e->image);
    for (auto _ : state) bench::ecrit_brut(b.dir.fichier("brut.bmp"), octets);
}

// ---- Opening pictures ----

// The files the reading cases open, made once.
struct Lectures {
    test::RepertoireTemporaire dir;
    std::string historique = dir.fichier("~100.bmp");
    std::string png = dir.fichier("image.png");
    std::string enorme = dir.fichier("enorme.bmp");
    std::string bombe = dir.fichier("bombe.png");
    std::string entrelacee = dir.fichier("entrelacee.png");
    Lectures() {
        const Picture p = image_regions(false);
        ecrit_bmp(p, historique);
        ecrit_image(p, png, false);
        // 2 GB whose header claims 100000 x 100000 pixels.
        test::fichier_creux(enorme, test::entete_bmp(100000, 100000, 24), std::uint64_t(2) << 30);
        // 1000 x 1000 gray in 1 MB of file that inflates to 1 GB.
        const std::string zeros(std::size_t(1) << 20, '\0');
        test::ecrit_octets(bombe, test::png_repete(1000, 1000, 8, 0, false, zeros, 1024));
        // The largest picture at its most costly: 16384 x 16384, 16-bit RGBA, interlaced, whose
        // 2 GB of pixel data must all be inflated.
        test::ecrit_octets(entrelacee, test::png_repete(16384, 16384, 16, 6, true, zeros, 2049));
    }
};
Lectures& lectures() {
    static Lectures l;
    return l;
}

// A file drawn onto a 1920 x 1080 picture by the program's readers.
void ouvre_nous(benchmark::State& state, const std::string Lectures::*fichier) {
    const std::string chemin = lectures().*fichier;
    Picture image(W, H);
    for (auto _ : state) {
        try {
            image.draw(0, 0, lit_image(chemin, couleurs::noir, {W, H}));
        } catch (const Erreur&) {
        }
        benchmark::DoNotOptimize(image.bits());
    }
}

// The same through Qt's reader, as the program read pictures before.
void ouvre_qt(benchmark::State& state, const std::string Lectures::*fichier) {
    const std::string chemin = lectures().*fichier;
    Picture image(W, H);
    for (auto _ : state) {
        QImageReader lecteur(QString::fromStdString(chemin));
        const QImage q = lecteur.read().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < std::min(H, q.height()); ++y)
            std::memcpy(image.ligne(y), q.constScanLine(y),
                        4 * std::size_t(std::min(W, q.width())));
        benchmark::DoNotOptimize(image.bits());
    }
}

// ---- The table ----

struct Ligne {
    std::string cas, nous, reference, cible;
};

class Releve : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::BenchmarkReporter::Run> medianes;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medianes[r.run_name.function_name] = r;
        ConsoleReporter::ReportRuns(runs);
    }
};

// A case's time: its own median where it gives one, else the time of its iterations.
double ms(const benchmark::BenchmarkReporter::Run& r) {
    if (const auto m = r.counters.find("mediane_ms"); m != r.counters.end()) return m->second;
    return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
}

// The window rows through a real X server: Xvfb started on a display no server holds (from
// VELIMO_AFFICHAGE_MIN where the machine hands out ranges), this program run again there with
// --xcb and the same repetitions; the rows of its table come back, the rest of its output is
// passed on. Nothing without Xvfb.
std::vector<std::string> lignes_xcb(const char* moi, int repetitions) {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return {};
    const char* minimum = std::getenv("VELIMO_AFFICHAGE_MIN");
    int n = minimum ? std::atoi(minimum) : 90 + int(::getpid() % 100);
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        ++n;
    const std::string affichage = ":" + std::to_string(n);
    const pid_t xvfb = ::fork();
    if (xvfb == 0) {
        const int nul = ::open("/dev/null", O_WRONLY);
        ::dup2(nul, 1);
        ::dup2(nul, 2);
        ::execl("/usr/bin/Xvfb", "Xvfb", affichage.c_str(), "-screen", "0", "3840x2160x24",
                "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (xvfb < 0) return {};
    for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n));
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> lignes;
    int tube[2];
    if (::pipe(tube) == 0) {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            ::close(tube[0]);
            ::dup2(tube[1], 1);
            ::setenv("DISPLAY", affichage.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            const std::string r = "--benchmark_repetitions=" + std::to_string(repetitions);
            ::execl(moi, moi, "--xcb", r.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(tube[1]);
        if (std::FILE* f = ::fdopen(tube[0], "r")) {
            char tampon[4096];
            while (std::fgets(tampon, sizeof tampon, f)) {
                const std::string l = tampon;
                if (l.rfind("| fenetre", 0) == 0)
                    lignes.push_back(l);
                else if (l.rfind("| case", 0) != 0 && l.rfind("|---", 0) != 0)
                    std::fputs(tampon, stdout);
            }
            std::fclose(f);
        } else {
            ::close(tube[0]);
        }
        if (enfant > 0) ::waitpid(enfant, nullptr, 0);
    }
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    return lignes;
}

}  // namespace

int main(int argc, char** argv) {
    // --xcb: the window rows alone, through the X server of DISPLAY (the main run starts it).
    const bool xcb = argc > 1 && std::string(argv[1]) == "--xcb";
    if (xcb) {
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    setenv("QT_QPA_PLATFORM", xcb ? "xcb" : "offscreen", xcb ? 1 : 0);
    QApplication app(argc, argv);
    std::vector<Ligne> lignes;
    using Fonction = std::function<void(benchmark::State&)>;
    using Reglage = std::function<void(benchmark::internal::Benchmark*)>;
    auto paire = [&](const std::string& cas, const std::string& cible, Fonction nous, Fonction ref,
                     Reglage reglage = Reglage()) {
        auto* a = benchmark::RegisterBenchmark((cas + "/nous").c_str(), nous)
                      ->Unit(benchmark::kMillisecond);
        if (reglage) reglage(a);
        if (ref) {
            auto* b = benchmark::RegisterBenchmark((cas + "/ref").c_str(), ref)
                          ->Unit(benchmark::kMillisecond);
            if (reglage) reglage(b);
        }
        lignes.push_back({cas, cas + "/nous", ref ? cas + "/ref" : "", cible});
    };
    const std::vector<std::pair<int, int>> tailles = {{1920, 1080}, {3840, 2160}};
    auto nom_taille = [](std::pair<int, int> t) {
        return std::to_string(t.first) + "x" + std::to_string(t.second);
    };
    if (xcb) {
        // Through Xvfb, the real presentation path: ours is the whole event, the reference the
        // drawing alone.
        for (const auto& t : tailles)
            paire(
                "fenetre " + nom_taille(t) + " trait lourd xcb", ">= 0.6 (drawing / whole)",
                [t](benchmark::State& s) { bench::trait_fenetre(s, t.first, t.second); },
                [t](benchmark::State& s) { bench::trait_moteur(s, t.first, t.second); });
    } else {
        for (auto [largeur, nom] : {std::pair{1, "1px"}, std::pair{10, "10px"}})
            for (auto [mode, m] :
                 {std::pair{PenMode::copy, "copie"}, std::pair{PenMode::xor_pen, "xor"}}) {
                const std::string cible = largeur == 1
                                              ? (mode == PenMode::copy ? ">= 1.5" : ">= 10")
                                              : (mode == PenMode::copy ? ">= 1.0" : ">= 5");
                paire(
                    std::string("lignes ") + nom + " " + m, cible,
                    [largeur, mode](benchmark::State& s) { lignes_nous(s, largeur, mode); },
                    [largeur, mode](benchmark::State& s) { lignes_ref(s, largeur, mode); });
                // Against the floor: ratio floor / ours, at least 1 / 1.5.
                paire(
                    std::string("lignes ") + nom + " " + m + " / plancher",
                    ">= 0.67 (<= 1.5x floor)",
                    [largeur, mode](benchmark::State& s) { lignes_nous(s, largeur, mode); },
                    [largeur, mode](benchmark::State& s) { lignes_plancher(s, largeur, mode); });
            }
        const bool cv = bench::opencv_present();
        for (auto [petites, nom] :
             {std::pair{false, "une region"}, std::pair{true, "petites regions"}})
            for (auto [style, st] :
                 {std::pair{FillStyle::surface, "surface"}, std::pair{FillStyle::border, "bord"}}) {
                const std::string cas = std::string("remplissage ") + st + ", " + nom;
                auto nous = [petites, style](benchmark::State& s) {
                    remplissage_nous(s, petites, style);
                };
                auto ref = [petites, style](benchmark::State& s) {
                    remplissage_ref(s, petites, style);
                };
                if (cv)
                    paire(cas, ">= 1.0 (1.5)", nous, ref);
                else
                    paire(cas, "(no OpenCV)", nous, Fonction());
                // The floor: the same runs written by a plain loop; the one-region fills at
                // most 1.5 times it.
                paire(cas + " / plancher", petites ? "(small fills)" : ">= 0.67 (<= 1.5x floor)",
                      nous, [petites, style](benchmark::State& s) {
                          remplissage_plancher(s, petites, style);
                      });
            }
        paire(
            "trace 24 petales 20 tours ombre clones", ">= 1.5, < 8 ms",
            [](benchmark::State& s) { trace_nous(s, 24, 20); }, trace_ref);
        for (int petales : {1, 10, 100})
            for (int tours : {1, 10, 100})
                paire(
                    "croissance " + std::to_string(petales) + " x " + std::to_string(tours),
                    "linear",
                    [petales, tours](benchmark::State& s) { trace_nous(s, petales, tours); },
                    Fonction());
        for (const auto& t : tailles)
            for (auto [symetrie, nom] : {std::pair{Symetrie::quatre_quarts, "grille 4 quarts"},
                                         std::pair{Symetrie::rosace, "rangee rosace 24"}}) {
                auto nous = [symetrie, t](benchmark::State& s) {
                    balayage_nous(s, symetrie, t.first, t.second);
                };
                auto ref = [symetrie, t](benchmark::State& s) {
                    balayage_ref(s, symetrie, t.first, t.second);
                };
                const std::string cas =
                    std::string("coloriage ") + nom + (t.first == W ? "" : " " + nom_taille(t));
                if (cv)
                    paire(cas, ">= 1.0", nous, ref);
                else
                    paire(cas, "(no OpenCV)", nous, Fonction());
            }
        paire("wb 1920x1080", "within 1.5 (ratio >= 0.67)", wb_nous, wb_ref);
        // Opening: ours beside Qt's readers, then hostile and very large files alone.
        paire(
            "lecture historique 1920x1080", ">= 1.0",
            [](benchmark::State& s) { ouvre_nous(s, &Lectures::historique); },
            [](benchmark::State& s) { ouvre_qt(s, &Lectures::historique); });
        paire(
            "ouvrir PNG 1920x1080", "within 1.5 (ratio >= 0.67)",
            [](benchmark::State& s) { ouvre_nous(s, &Lectures::png); },
            [](benchmark::State& s) { ouvre_qt(s, &Lectures::png); });
        paire(
            "refus BMP 2 Go 100000x100000", "< 1 ms",
            [](benchmark::State& s) { ouvre_nous(s, &Lectures::enorme); }, Fonction());
        paire(
            "bombe PNG 1 Mo -> 1 Go", "< 100 ms",
            [](benchmark::State& s) { ouvre_nous(s, &Lectures::bombe); }, Fonction());
        paire(
            "PNG 16384x16384 RGBA 16 bits entrelace", "(all inflated)",
            [](benchmark::State& s) { ouvre_nous(s, &Lectures::entrelacee); }, Fonction());
        // The release event through the window: the history written to the disk (ours)
        // against the same release with the pictures dropped (reference), then with a slow
        // device. Thirty strokes each, only their release timed.
        auto relachements = [](benchmark::internal::Benchmark* b) {
            b->UseManualTime()->Iterations(30);
        };
        for (auto [disque, suffixe] :
             {std::pair{bench::Disque::reel, ""}, std::pair{bench::Disque::lent, " disque lent"}})
            for (const auto& t : tailles)
                paire(
                    "relachement " + nom_taille(t) + suffixe, ">= 0.67 (within 1.5x)",
                    [t, disque](benchmark::State& s) {
                        bench::relachement_fenetre(s, t.first, t.second, disque);
                    },
                    [t](benchmark::State& s) {
                        bench::relachement_fenetre(s, t.first, t.second, bench::Disque::jete);
                    },
                    relachements);
        // Through the window (offscreen): ours is the whole event, the reference the drawing
        // alone, so the ratio is the share of an event spent drawing.
        for (const auto& t : tailles)
            paire(
                "fenetre " + nom_taille(t) + " trait lourd", ">= 0.75 (drawing / whole)",
                [t](benchmark::State& s) { bench::trait_fenetre(s, t.first, t.second); },
                [t](benchmark::State& s) { bench::trait_moteur(s, t.first, t.second); });
    }

    // Five repetitions unless asked otherwise, their order shuffled so that a machine whose
    // load changes weighs on ours and the references alike.
    std::vector<char*> args(argv, argv + argc);
    int repetitions = 5;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions=", 0) == 0)
            repetitions = std::atoi(argv[i] + std::strlen("--benchmark_repetitions="));
    std::string repetition = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string agregats = "--benchmark_report_aggregates_only=true";
    std::string melange = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetition.data());
    args.push_back(agregats.data());
    args.push_back(melange.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    std::vector<std::string> table;
    for (const Ligne& l : lignes) {
        const auto a = releve.medianes.find(l.nous);
        if (a == releve.medianes.end()) continue;
        const double nous = ms(a->second);
        const auto b = releve.medianes.find(l.reference);
        std::string extra;
        if (a->second.counters.count("images")) {
            const double images = a->second.counters.at("images");
            char tampon[64];
            std::snprintf(tampon, sizeof tampon, " (%.0f images, %.2f us/image)", images,
                          images > 0 ? nous * 1e3 / images : 0.0);
            extra = tampon;
        }
        char ligne[512];
        if (b == releve.medianes.end())
            std::snprintf(ligne, sizeof ligne, "| %s | %.3f%s | – | – | %s |\n", l.cas.c_str(),
                          nous, extra.c_str(), l.cible.c_str());
        else
            std::snprintf(ligne, sizeof ligne, "| %s | %.3f%s | %.3f | %.2f | %s |\n",
                          l.cas.c_str(), nous, extra.c_str(), ms(b->second), ms(b->second) / nous,
                          l.cible.c_str());
        table.push_back(ligne);
    }
    // The rows through a real X server, unless only some rows were asked for and not these.
    bool filtre_xcb = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_filter=", 0) == 0) filtre_xcb = a.find("xcb") != std::string::npos;
    }
    if (!xcb && filtre_xcb)
        for (const std::string& l : lignes_xcb(argv[0], repetitions)) table.push_back(l);

    std::printf("\n| case | ours (ms) | reference (ms) | ratio ref/ours | target |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const std::string& l : table) std::fputs(l.c_str(), stdout);
    return 0;
}
