// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenetre.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "editor/editeur.h"
#include "storage/bmp.h"
#include "support/fake_platform.h"
#include "support/plateforme_test.h"
#include "support/repertoire.h"
#include "window/fenetre_principale.h"

namespace velimo::bench {

namespace {

// 300 moves of a hand drawing a loop over the left half of the screen, at any size: the same
// gesture, in the screen's own pixels.
std::vector<Point> chemin(int largeur, int hauteur) {
    std::vector<Point> p;
    for (int i = 0; i <= 300; ++i) {
        const double t = i / 300.0;
        const double x = 0.30 + 0.12 * std::sin(2 * M_PI * t) + 0.05 * t;
        const double y = 0.45 + 0.15 * std::sin(4 * M_PI * t + 0.3);
        p.push_back({static_cast<int>(x * largeur), static_cast<int>(y * hauteur)});
    }
    return p;
}

// 24 petals, a spiral of 20 turns, thickness 10, "ombre 1" at 12, 3 clones.
void regle(Editeur& e) {
    ControlesPanneau& c = e.controles;
    c.choix_symetrie.choisis(Symetrie::rosace);
    c.choix_trace.choisis(TypeTrace::crayon);
    c.choix_couleur_crayon.choisis(SourceCouleur::choisie);
    c.champ_petales.set_texte("24");
    c.case_spirale.set_cochee(true);
    c.champ_tours.set_texte("20");
    c.champ_facteur.set_texte("975");
    c.champ_epaisseur.set_texte("10");
    c.case_ombre_1.set_cochee(true);
    c.champ_largeur_ombre.set_texte("12");
    c.champ_clones.set_texte("3");
    e.couleurs.crayon = 0x40A0E0;
}

// The window shown and painted whole before anything is timed: on a real X server the first
// exposure comes a moment after the window is mapped.
void montre(FenetrePrincipale& f) {
    QCoreApplication::processEvents();
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (f.windowHandle() && !f.windowHandle()->isExposed() &&
           std::chrono::steady_clock::now() < fin) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A mouse event on the picture at a device pixel.
void envoie(QWidget* vue, QEvent::Type t, Point a) {
    const QPointF l(a.x / vue->devicePixelRatioF(), a.y / vue->devicePixelRatioF());
    const Qt::MouseButtons tenus = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, l, vue->mapToGlobal(l), Qt::LeftButton, tenus, Qt::NoModifier);
    QApplication::sendEvent(vue, &e);
}

}  // namespace

void trait_fenetre(benchmark::State& state, int largeur, int hauteur) {
    test::RepertoireTemporaire dir;
    test::PlateformeTest pf(largeur, hauteur, dir.chemin());
    FenetrePrincipale f(pf);
    f.demarre();
    regle(f.editeur());
    montre(f);
    QWidget* vue = f.vue_image();
    const std::vector<Point> p = chemin(largeur, hauteur);
    envoie(vue, QEvent::MouseButtonPress, p[0]);
    QCoreApplication::processEvents();
    std::size_t i = 1;
    for (auto _ : state) {
        envoie(vue, QEvent::MouseMove, p[i]);
        // The paint of what the move touched.
        QCoreApplication::processEvents();
        i = i + 1 < p.size() ? i + 1 : 0;
    }
}

void trait_moteur(benchmark::State& state, int largeur, int hauteur) {
    test::RepertoireTemporaire dir;
    test::FakePlatform pf;
    pf.largeur = largeur;
    pf.hauteur = hauteur;
    pf.repertoire = dir.chemin();
    Editeur e(pf);
    e.demarre();
    regle(e);
    const std::vector<Point> p = chemin(largeur, hauteur);
    e.a_l_appui(BoutonSouris::gauche, p[0].x, p[0].y);
    std::size_t i = 1;
    for (auto _ : state) {
        e.au_deplacement(p[i].x, p[i].y);
        benchmark::DoNotOptimize(e.image.bits());
        i = i + 1 < p.size() ? i + 1 : 0;
    }
}

void relachement_fenetre(benchmark::State& state, int largeur, int hauteur, Disque disque) {
    test::RepertoireTemporaire dir;
    test::PlateformeTest pf(largeur, hauteur, dir.chemin());
    FenetrePrincipale f(pf);
    f.demarre();
    regle(f.editeur());
    // The tool panel stays where it is: no slide to paint meanwhile.
    f.editeur().controles.case_masquage_auto.set_cochee(false);
    Historique& historique = f.editeur().historique;
    switch (disque) {
        case Disque::reel:
            break;
        case Disque::jete:
            historique.sortie = [](const Picture& image, const std::string&) {
                produit_bmp(image, [](const void* octets, std::size_t) {
                    benchmark::DoNotOptimize(octets);
                });
            };
            break;
        case Disque::lent:
            historique.sortie = [](const Picture& image, const std::string& fichier) {
                ecrit_bmp(image, fichier);
                const std::size_t mio = (std::size_t(image.width()) * image.height() * 4) >> 20;
                std::this_thread::sleep_for(std::chrono::milliseconds(25) * mio);
            };
            break;
    }
    montre(f);
    QWidget* vue = f.vue_image();
    const std::vector<Point> p = chemin(largeur, hauteur);
    std::size_t debut = 0;
    std::vector<double> durees;
    for (auto _ : state) {
        envoie(vue, QEvent::MouseButtonPress, p[debut]);
        for (std::size_t k = 1; k <= 10; ++k) envoie(vue, QEvent::MouseMove, p[debut + k]);
        QCoreApplication::processEvents();
        const auto t0 = std::chrono::steady_clock::now();
        envoie(vue, QEvent::MouseButtonRelease, p[debut + 10]);
        QCoreApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        durees.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        debut = debut + 21 < p.size() ? debut + 10 : 0;
    }
    // The typical release: the median of the strokes, which a stray pause of the machine
    // does not move.
    if (!durees.empty()) {
        std::nth_element(durees.begin(), durees.begin() + std::ptrdiff_t(durees.size() / 2),
                         durees.end());
        state.counters["mediane_ms"] = durees[durees.size() / 2];
    }
    // What is still waiting is written before the next case starts (not timed).
    try {
        historique.attend();
    } catch (const Erreur& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace velimo::bench
