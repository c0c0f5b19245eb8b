// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenetre.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/editeur.h"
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

}  // namespace

void trait_fenetre(benchmark::State& state, int largeur, int hauteur) {
    test::RepertoireTemporaire dir;
    test::PlateformeTest pf(largeur, hauteur, dir.chemin());
    FenetrePrincipale f(pf);
    f.demarre();
    regle(f.editeur());
    QCoreApplication::processEvents();
    QWidget* vue = f.vue_image();
    const std::vector<Point> p = chemin(largeur, hauteur);
    auto envoie = [vue](QEvent::Type t, Point a) {
        const QPointF l(a.x / vue->devicePixelRatioF(), a.y / vue->devicePixelRatioF());
        QMouseEvent e(t, l, vue->mapToGlobal(l), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &e);
    };
    envoie(QEvent::MouseButtonPress, p[0]);
    QCoreApplication::processEvents();
    std::size_t i = 1;
    for (auto _ : state) {
        envoie(QEvent::MouseMove, p[i]);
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

}  // namespace velimo::bench
