// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour driver: the editor headless over the scripted fake platform, through every
// symmetry and stroke kind with their options, the paint modes, curves, sweeps, history steps,
// keys, New, save and quit. After each step it prints a hash of the picture, of every control
// model's state and of what the platform saw; at the end the hashes of the files written.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "engine/hasard.h"
#include "panel/clavier.h"
#include "support/fake_platform.h"

using namespace velimo;

namespace {

// The trailing slash matters: file names are appended to this string directly, as in kDir +
// "saved.png". main erases the whole directory at the start, so a new value must name a place that
// holds nothing else, without spaces or shell characters.
const std::string kDir = "/tmp/velimo-driver/";

// A running 64-bit hash. Values fed one after another share the state h, so both the values and
// their order count. Adding, dropping or moving a single call changes the printed result, and
// output from before and after such a change can't be compared.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            // Xor first, then multiply, the order of FNV-1a; the multiplication wraps modulo 2^64,
            // which is well defined for an unsigned type.
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Everything is widened to long long, so a bool, an int or an enum of the same value adds the
    // same bytes. They go in as they lie in memory, so the hash depends on the machine's byte
    // order.
    void i(long long v) { bytes(&v, sizeof v); }
    // The length goes in before the text, so neighbouring strings can't run together: "ab" then
    // "c" hashes differently from "a" then "bc", and an empty string still leaves a trace.
    void s(const std::string& t) {
        i(static_cast<long long>(t.size()));
        bytes(t.data(), t.size());
    }
};

// A file that can't be opened gives the word "missing" instead of a hash, while an empty file
// gives a hash and "(0 bytes)". The text fits in buf: 16 hex digits, at most 20 digits of size and
// the fixed words stay under 64.
std::string file_hash(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "missing";
    std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Hash h;
    h.s(d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%016llx (%zu bytes)", static_cast<unsigned long long>(h.h),
                  d.size());
    return buf;
}

// The size goes in first, so the same pixels arranged as 2 by 3 and as 3 by 2 differ. Rows are
// read one at a time through ligne(y), width() 32-bit values each, so nothing is assumed about how
// one row follows another in memory.
std::uint64_t picture_hash(const Picture& p) {
    Hash h;
    h.i(p.width());
    h.i(p.height());
    for (int y = 0; y < p.height(); ++y) h.bytes(p.ligne(y), sizeof(std::uint32_t) * p.width());
    return h.h;
}

// Adds the state common to all controls, then whatever the concrete class holds. The control is
// reached through its base, so dynamic_cast finds the class; the tests are independent, and a
// control that matches none of them adds only the common part.
void control_state(Hash& h, const Controle& c) {
    h.i(static_cast<int>(c.genre()));
    h.i(c.left());
    h.i(c.top());
    h.i(c.width());
    h.i(c.height());
    h.i(c.visible());
    h.i(c.couleur());
    h.s(c.libelle());
    h.i(c.bulle_active());
    h.i(c.police.hauteur);
    if (auto* f = dynamic_cast<const Champ*>(&c)) h.s(f->texte());
    if (auto* a = dynamic_cast<const Fleches*>(&c)) h.i(a->position());
    if (auto* g = dynamic_cast<const GroupeOptions*>(&c)) h.i(g->index());
    if (auto* k = dynamic_cast<const CaseACocher*>(&c)) h.i(k->cochee());
    if (auto* l = dynamic_cast<const ListeDeroulante*>(&c)) h.i(l->index());
    if (auto* p = dynamic_cast<const Panneau*>(&c)) h.i(static_cast<int>(p->alignement()));
}

// Plays the script against one editor. The small helpers turn a user action into a call on e,
// drag, line and curve build gestures from them, and main_run strings these together with report
// after each step. pf is a member while the editor is a local of main_run, so the platform
// outlives the editor that uses it. e is null outside main_run, and the helpers that go through it
// may be called only while it is set.
struct Driver {
    test::FakePlatform pf;
    Editeur* e = nullptr;
    int step = 0;

    // Prints one line for the step, then the messages shown since the last report. The three
    // hashes are separate so that a difference points to the picture, the controls or the
    // platform. Needs e to be set.
    void report(const std::string& what) {
        ControlesPanneau& c = e->controles;
        Hash ctl;
        control_state(ctl, c.panneau_outils);
        // Only the direct children of the two panels are visited, in the order of enfants, so a
        // change in that order changes the hash even if every control is the same.
        for (const Controle* k : c.panneau_outils.enfants) control_state(ctl, *k);
        control_state(ctl, c.panneau_aide);
        for (const Controle* k : c.panneau_aide.enfants) control_state(ctl, *k);
        ctl.i(c.minuterie_lente.intervalle());
        ctl.i(c.minuterie_rapide.intervalle());
        Hash plat;
        plat.i(static_cast<int>(pf.curseur));
        plat.i(pf.pointeur.x);
        plat.i(pf.pointeur.y);
        plat.i(static_cast<long long>(pf.deplacements.size()));
        // Only the number of messages enters the hash; their text is printed below. Since the list
        // is emptied at the end of each report, this counts the messages of the current step
        // alone.
        plat.i(static_cast<long long>(pf.messages.size()));
        plat.i(pf.repeints);
        plat.i(pf.vidages);
        plat.i(pf.terminaisons);
        plat.i(pf.arrets_traites);
        const Picture& p = e->image;
        std::printf(
            "%03d %-44s picture %016llx controls %016llx platform %016llx pen %06x paint "
            "%06x mode %d ring %d/%d width %d\n",
            step++, what.c_str(), static_cast<unsigned long long>(picture_hash(p)),
            static_cast<unsigned long long>(ctl.h), static_cast<unsigned long long>(plat.h),
            e->couleurs.crayon, e->couleurs.peinture, static_cast<int>(e->couleurs.mode),
            e->historique.courant, e->historique.dernier, p.pen_width());
        for (const std::string& m : pf.messages) std::printf("    message: %s\n", m.c_str());
        // Cleared after both the count and the text have been used; otherwise each later step
        // would repeat the old messages.
        pf.messages.clear();
    }

    // What the view does for each user action, failures shown as the window shows them.
    template <typename F>
    void run(F f) {
        // An Erreur ends only the action that threw it: its text is printed and the script goes on
        // from whatever state the editor was left in. The error line therefore comes before the
        // report line of its step. Any other exception passes through.
        try {
            f();
        } catch (const Erreur& err) {
            std::printf("    error: %s\n", err.texte().c_str());
        }
    }
    void press(BoutonSouris b, int x, int y) {
        run([&] { e->a_l_appui(b, x, y); });
    }
    void move(int x, int y, bool held = true) {
        // The fake pointer is set before the editor hears of the move, so both agree if the editor
        // asks the platform where the pointer is. press and release don't touch it, which is why
        // drag and line begin with a move.
        pf.pointeur = {x, y};
        run([&] { e->au_deplacement(x, y, held); });
    }
    void release(BoutonSouris b, int x, int y) {
        run([&] { e->au_relachement(b, x, y); });
    }
    void key(std::uint16_t code, Modificateurs m = {}, bool repeat = false) {
        run([&] { e->touche_enfoncee(code, m, repeat); });
    }
    void character(char ch) {
        run([&] { e->caractere_tape(ch); });
    }
    template <typename E>
    void option(Choix<E>& g, E v) {
        // The enumerator's value is used as the index in the group, so the options must stand in
        // the same order as the enumerators.
        run([&] { g.set_index(static_cast<int>(v)); });
    }
    void tick(CaseACocher& k, bool v) {
        run([&] { k.set_cochee(v); });
    }
    void type(Champ& f, const std::string& t) {
        run([&] { f.set_texte(t); });
    }
    void arrows(Fleches& a, int d) {
        run([&] { a.pas(d); });
    }
    void click(Controle& b) {
        run([&] { b.clic(); });
    }
    void mode_list(int i) {
        ListeDeroulante& l = e->controles.liste_modes;
        run([&] {
            // Choosing the entry already selected does nothing, not even a click. Otherwise the
            // index is set first, so that clic runs with the new choice in place.
            if (i == l.index()) return;
            l.set_index(i);
            l.clic();
        });
    }

    // A drag of the left (or another) button along a wavy path around the centre.
    void drag(BoutonSouris b, int x0, int y0, int n, int dx, int dy) {
        // The pointer arrives with no button held, then the press, n held moves and the release at
        // the last point reached.
        move(x0, y0, false);
        press(b, x0, y0);
        int x = x0, y = y0;
        for (int i = 1; i <= n; ++i) {
            // The wobble added to each step is 0, 1, -1 in x and 0, 2, -1, 1, -2 in y, repeating.
            // Both add up to zero over a full round, so the path keeps to the direction dx, dy.
            // From 530,320 with n = 5 and steps of 3,3 it passes 533,323, 537,328, 539,330 and
            // 542,334 and ends at 546,335.
            x += dx + (i % 3) - 1;
            y += dy + ((i * 7) % 5) - 2;
            move(x, y);
        }
        release(b, x, y);
    }
    // "lignes" and "losanges": click, move, click.
    void line(int x0, int y0, int x1, int y1) {
        move(x0, y0, false);
        press(BoutonSouris::gauche, x0, y0);
        release(BoutonSouris::gauche, x0, y0);
        // Multiplying before dividing makes the sixth move land exactly on the end point. From x =
        // 100 to 200 the moves are at 116, 133, 150, 166, 183 and 200. No button is held, as the
        // first click has already been released.
        for (int i = 1; i <= 6; ++i) move(x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6, false);
        press(BoutonSouris::gauche, x1, y1);
        release(BoutonSouris::gauche, x1, y1);
    }
    // A curve: left clicks through points, moves between them, a right release at the end.
    void curve(const std::vector<Point>& pts) {
        // pts must hold at least one point, because the closing right click is placed from
        // pts.back(). The first point is pressed without a move before it; each later one is
        // reached in four quarter steps.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point p = pts[i];
            if (i > 0) {
                const Point q = pts[i - 1];
                for (int k = 1; k <= 4; ++k)
                    move(q.x + (p.x - q.x) * k / 4, q.y + (p.y - q.y) * k / 4, false);
            }
            press(BoutonSouris::gauche, p.x, p.y);
            release(BoutonSouris::gauche, p.x, p.y);
        }
        // The closing click lies 13 to the right of the last point and 9 above it, so that it
        // doesn't fall on the point itself.
        move(pts.back().x + 13, pts.back().y - 9, false);
        press(BoutonSouris::droit, pts.back().x + 13, pts.back().y - 9);
        release(BoutonSouris::droit, pts.back().x + 13, pts.back().y - 9);
    }

    void stroke_of_kind(TypeTrace k, int variant) {
        // Shifts the stroke by 7 to the right and 5 up per variant, so strokes drawn one after
        // another don't cover each other. Variant 0 is centred on 480,330, variant 11 on 557,275,
        // and variant 12 starts over.
        const int cx = 480 + (variant % 12) * 7, cy = 330 - (variant % 12) * 5;
        switch (k) {
            case TypeTrace::crayon:
            case TypeTrace::eventail:
            case TypeTrace::points:
                drag(BoutonSouris::gauche, cx + 40, cy + 30, 12, 9, -4);
                break;
            case TypeTrace::lignes:
            case TypeTrace::losanges:
                line(cx + 30, cy + 60, cx + 150, cy - 20);
                break;
            case TypeTrace::delie_elliptique:
                curve({{cx + 20, cy + 20},
                       {cx + 120, cy + 40},
                       {cx + 160, cy - 60},
                       {cx + 60, cy - 110},
                       {cx - 20, cy - 70}});
                break;
            // A kind not listed above draws nothing, yet the caller still reports the step. A new
            // kind needs its own case here as well as a place in the kinds array.
            default:
                break;
        }
    }

    void main_run() {
        ::mkdir(kDir.c_str(), 0700);
        // Directory, screen size and pointer are set before the Editeur is built on pf, so they
        // are already there for whatever its constructor reads.
        pf.repertoire = kDir;
        pf.largeur = 1024;
        pf.hauteur = 600;
        pf.pointeur = {300, 200};
        remplace_horloge(20240601);
        Editeur editor(pf);
        // Set before the first action, since the helpers reach the editor through e. The pointer
        // is only borrowed: editor is a local and dies when main_run returns.
        e = &editor;
        ControlesPanneau& c = e->controles;
        run([&] { e->demarre(); });
        report("start");
        run([&] { e->a_l_activation(); });
        report("activation");

        const Symetrie syms[] = {Symetrie::rosace, Symetrie::vitrail, Symetrie::miroir_vertical,
                                 Symetrie::quatre_quarts, Symetrie::unique};
        const TypeTrace kinds[] = {TypeTrace::crayon,   TypeTrace::lignes,
                                   TypeTrace::eventail, TypeTrace::points,
                                   TypeTrace::losanges, TypeTrace::delie_elliptique};
        // Runs on through both loops instead of starting again for each pair. Every pair of
        // symmetry and kind takes five strokes, so the 30 pairs use the variants 0 to 149.
        int variant = 0;
        for (Symetrie s : syms) {
            option(c.choix_symetrie, s);
            for (TypeTrace k : kinds) {
                option(c.choix_trace, k);
                const std::string name = "sym" + std::to_string(static_cast<int>(s)) + " kind" +
                                         std::to_string(static_cast<int>(k));
                // Plain, thickness 3.
                type(c.champ_epaisseur, "3");
                stroke_of_kind(k, variant++);
                report(name + " plain");
                // Random width (and dimming for the pen), clones.
                tick(c.case_epaisseur_aleatoire, true);
                arrows(c.fleches_clones, +1);
                arrows(c.fleches_clones, +1);
                stroke_of_kind(k, variant++);
                report(name + " random width, 3 clones");
                // Each option is put back after its stroke: the box is cleared and the two steps
                // up are matched by two steps down. Without this the settings would pile up from
                // one pair to the next.
                tick(c.case_epaisseur_aleatoire, false);
                arrows(c.fleches_clones, -1);
                arrows(c.fleches_clones, -1);
                // Shadow 1, then shadow 2 with another width.
                tick(c.case_ombre_1, true);
                stroke_of_kind(k, variant++);
                report(name + " shadow 1");
                tick(c.case_ombre_2, true);
                arrows(c.fleches_largeur_ombre, -1);
                arrows(c.fleches_largeur_ombre, -1);
                stroke_of_kind(k, variant++);
                report(name + " shadow 2");
                tick(c.case_ombre_2, false);
                arrows(c.fleches_largeur_ombre, +1);
                arrows(c.fleches_largeur_ombre, +1);
                // Spiral, fewer petals, a pen mode.
                tick(c.case_spirale, true);
                type(c.champ_tours, "3");
                type(c.champ_petales, "7");
                // Four strokes of the pair are done here, so variant is 5p + 4 for pair number p
                // and the division gives p. The 30 pairs thus go through modes 0 to 15 once and
                // then 0 to 13 again. For p = 0 the mode is already 0 if the list starts there,
                // and mode_list does nothing.
                mode_list(static_cast<int>((variant / 5) % 16));
                stroke_of_kind(k, variant++);
                report(name + " spiral, pen mode " + std::to_string(c.liste_modes.index()));
                tick(c.case_spirale, false);
                type(c.champ_petales, "24");
                mode_list(0);
                // The right button: toggles the panel in some kinds, cancels in others.
                drag(BoutonSouris::droit, 200 + variant % 40, 150, 3, 5, 5);
                report(name + " right drag");
                drag(BoutonSouris::milieu, 220 + variant % 40, 170, 3, 5, 5);
                report(name + " middle drag");
                // Space toggles the panel, so it is pressed only if the drags have left the panel
                // hidden; pressing it every time would hide a panel that is showing.
                if (!c.panneau_outils.visible()) key(touches::espace);
            }
        }

        // Paint modes, with the colour sources both ways.
        option(c.choix_trace, TypeTrace::crayon);
        option(c.choix_symetrie, Symetrie::rosace);
        option(c.choix_dessin_peinture, DessinPeinture::peindre_tant_que);
        report("paint while selected");
        drag(BoutonSouris::gauche, 530, 320, 5, 3, 3);
        report("paint while click");
        option(c.choix_couleur_peinture, SourceCouleur::choisie);
        report("paint colour chosen");
        // Selected again so that this step doesn't depend on whether the click before it left the
        // paint mode on.
        option(c.choix_dessin_peinture, DessinPeinture::peindre_tant_que);
        drag(BoutonSouris::gauche, 600, 250, 2, 3, 3);
        report("paint while, chosen colour");
        option(c.choix_dessin_peinture, DessinPeinture::peindre_jusqua);
        report("paint until selected");
        drag(BoutonSouris::gauche, 450, 350, 2, 3, 3);
        report("paint until click");
        option(c.choix_symetrie, Symetrie::quatre_quarts);
        option(c.choix_dessin_peinture, DessinPeinture::peindre_jusqua);
        tick(c.case_spirale, true);
        drag(BoutonSouris::gauche, 100, 100, 1, 3, 3);
        report("paint until, quarters, spiral");
        tick(c.case_spirale, false);
        // Drawing and both random colour sources are chosen again here, because the sections below
        // draw strokes and would otherwise start in a paint mode.
        option(c.choix_dessin_peinture, DessinPeinture::dessiner);
        option(c.choix_couleur_crayon, SourceCouleur::aleatoire);
        option(c.choix_couleur_peinture, SourceCouleur::aleatoire);
        report("back to drawing");

        // Colour types, and the dialogs (the fake answers).
        for (TypeCouleur t :
             {TypeCouleur::vive, TypeCouleur::degrade, TypeCouleur::gris, TypeCouleur::normale}) {
            option(c.choix_type_couleur, t);
            option(c.choix_symetrie, Symetrie::rosace);
            option(c.choix_trace, TypeTrace::crayon);
            drag(BoutonSouris::gauche, 480, 280, 6, -7, 5);
            report("colour type " + std::to_string(static_cast<int>(t)));
        }
        // The answer is queued before the click, because the dialog is opened and answered inside
        // the click. Each dialog needs exactly one entry, and std::nullopt stands for a cancelled
        // one. An entry too many or too few would shift the answers of all later dialogs.
        pf.couleurs.push_back(0x3366CC);
        click(c.bouton_couleur_crayon);
        report("pen colour dialog");
        pf.couleurs.push_back(std::nullopt);
        click(c.bouton_couleur_peinture);
        report("paint colour dialog cancelled");
        pf.couleurs.push_back(0x80C040);
        click(c.bouton_couleur_peinture);
        report("paint colour dialog");
        pf.couleurs.push_back(0x406080);
        click(c.bouton_origine_degrade);
        option(c.choix_type_couleur, TypeCouleur::degrade);
        option(c.choix_couleur_crayon, SourceCouleur::aleatoire);
        drag(BoutonSouris::gauche, 420, 260, 6, 7, 5);
        report("gradient origin, random pen");
        pf.couleurs.push_back(0x102030);
        click(c.bouton_couleur_menu);
        report("menu colour");
        pf.couleurs.push_back(0x203040);
        // Calls the panel's own handler instead of e->a_l_appui, which stands for a press on the
        // picture.
        run([&] { c.panneau_outils.a_l_appui(BoutonSouris::droit); });
        report("menu colour by right click");
        option(c.choix_type_couleur, TypeCouleur::normale);

        // Curves with shadows.
        option(c.choix_trace, TypeTrace::delie_elliptique);
        tick(c.case_ombre_1, true);
        curve({{300, 300}, {400, 200}, {500, 320}, {420, 420}});
        report("curve, shadow 1");
        tick(c.case_ombre_2, true);
        curve({{200, 400}, {260, 300}, {380, 360}, {300, 460}, {220, 430}, {180, 380}});
        report("curve, shadow 2");
        tick(c.case_ombre_2, false);
        curve({{600, 300}, {700, 260}});
        report("curve of two points");
        // A curve cut by a new picture.
        press(BoutonSouris::gauche, 100, 100);
        release(BoutonSouris::gauche, 100, 100);
        move(150, 120, false);
        press(BoutonSouris::gauche, 150, 120);
        release(BoutonSouris::gauche, 150, 120);
        move(190, 160, false);
        press(BoutonSouris::gauche, 190, 160);
        release(BoutonSouris::gauche, 190, 160);
        move(230, 130, false);
        report("curve in progress");
        key(touches::lettre_e);
        report("E ends the curve");
        option(c.choix_trace, TypeTrace::crayon);

        // Colouring sweeps: a row (rosette) and a grid (quarters), the stop button.
        drag(BoutonSouris::gauche, 480, 280, 20, -7, 5);
        key(touches::lettre_k);
        report("K: row sweep");
        option(c.choix_symetrie, Symetrie::quatre_quarts);
        drag(BoutonSouris::gauche, 380, 240, 20, 7, 5);
        click(c.bouton_coloriage);
        report("K button: grid sweep");
        // The callback presses the stop button from inside the sweep, on its fifth call. The test
        // is for equality, so later calls don't press it again.
        int points = 0;
        pf.pendant_balayage = [&] {
            if (++points == 5) c.bouton_arret.clic();
        };
        option(c.choix_symetrie, Symetrie::vitrail);
        key(touches::pave_plus);
        // The callback refers to points and c, which are locals, while pf lives on after main_run.
        // Clearing it also keeps later sweeps from counting.
        pf.pendant_balayage = nullptr;
        report("keypad +: stopped sweep");

        // History: back and forth with keys and buttons.
        for (int i = 0; i < 3; ++i) {
            key(touches::f8);
            report("F8");
        }
        key(touches::f9);
        report("F9");
        // Modificateurs is filled by position: as the labels show, the first value is Shift and
        // the third is Ctrl.
        key(touches::lettre_z, Modificateurs{false, false, true});
        report("Ctrl+Z");
        key(touches::lettre_z, Modificateurs{true, false, true});
        report("Ctrl+Shift+Z");
        key(touches::f8, {}, true);
        report("F8 held (repeat)");
        click(c.bouton_precedente);
        click(c.bouton_suivante);
        click(c.bouton_suivante);
        report("history buttons");

        // Keys: new picture, paint, centre, space, characters while the panel is away.
        key(touches::lettre_p);
        report("P");
        // One step of 0,0 has no wobble either, so this is a click at 300,300 with a single held
        // move on the spot.
        drag(BoutonSouris::gauche, 300, 300, 1, 0, 0);
        report("P click");
        key(touches::lettre_c);
        report("C");
        press(BoutonSouris::gauche, 400, 260);
        release(BoutonSouris::gauche, 400, 260);
        report("centre set");
        option(c.choix_symetrie, Symetrie::rosace);
        drag(BoutonSouris::gauche, 450, 280, 10, 5, 5);
        report("stroke around the new centre");
        key(touches::lettre_c, Modificateurs{false, false, true});
        report("Ctrl");
        key(touches::lettre_z, Modificateurs{false, false, true});
        report("Ctrl+Z after Ctrl");
        key(touches::espace);
        report("space hides");
        // The literal is cut after some of the hex escapes because an escape takes in every hex
        // digit that follows: joined up, \xe8 and the 8 after it would be read as one number. Each
        // byte is typed as one character.
        for (char ch : std::string("1&2\xe9\"3'4(5-67\xe8"
                                   "8_9\xe7"
                                   "0\xe0qsdfghQSDFGHwWxXz ")) {
            character(ch);
            // A short stroke follows every character, so the effect of each one gets into the
            // picture, although only one report is printed for the whole string.
            drag(BoutonSouris::gauche, 500, 300, 4, 6, -3);
        }
        report("characters while hidden");
        key(touches::espace);
        report("space shows");
        character('1');
        report("character while shown");
        run([&] { e->pointeur_en_bas(); });
        report("pointer at the bottom");

        // Auto-hide: the timers.
        tick(c.case_masquage_auto, true);
        drag(BoutonSouris::gauche, 500, 300, 4, 6, -3);
        // The timers are fired by hand, so no real time passes and the number of ticks is the same
        // in every run. Each tick has its own run, so one that fails doesn't stop the rest.
        for (int i = 0; i < 3; ++i) run([&] { c.minuterie_lente.tic(); });
        for (int i = 0; i < 200; ++i) run([&] { c.minuterie_rapide.tic(); });
        report("auto-hide slid");
        run([&] { e->pointeur_en_bas(); });
        report("bottom edge brings it back");
        run([&] { c.panneau_outils.au_survol(5, 5); });
        report("hover");
        tick(c.case_masquage_auto, false);

        // Help panel.
        key(touches::f1);
        report("F1");
        key(touches::echap);
        report("Escape closes help");
        click(c.bouton_aide);
        click(c.bouton_fermer_aide);
        report("help buttons");

        // A field that does not read stops a stroke; a number field drops the space.
        type(c.champ_epaisseur, "abc");
        drag(BoutonSouris::gauche, 500, 300, 4, 6, -3);
        report("bad thickness");
        type(c.champ_epaisseur, "2");
        option(c.choix_trace, TypeTrace::lignes);
        type(c.champ_petales, "x");
        line(100, 100, 200, 150);
        report("bad petals in a line");
        type(c.champ_petales, "12");
        option(c.choix_trace, TypeTrace::crayon);
        {
            // A variable rather than a literal, because the line printed below shows what
            // au_caractere left in it. A space that was not touched would print as 32.
            char sp = ' ';
            run([&] { c.champ_petales.au_caractere(sp); });
            std::printf("    space in a number field: %d\n", sp);
        }

        // The melody.
        key(touches::lettre_m);
        // The tone buffers are read only after this call, so that the hash covers the whole melody
        // and not the part produced so far.
        e->musique.attend();
        {
            Hash h;
            for (const auto& t : pf.sortie.tampons) {
                h.i(static_cast<long long>(t.size()));
                // The number of elements goes in before the bytes, so the split into buffers
                // counts too. sizeof doesn't evaluate t[0], so an empty buffer is no problem here.
                h.bytes(t.data(), t.size() * sizeof t[0]);
            }
            std::printf("    melody %016llx tones %zu\n", static_cast<unsigned long long>(h.h),
                        pf.sortie.tampons.size());
        }
        report("M");

        // New pictures.
        click(c.bouton_nouveau_blanc);
        report("New on white");
        drag(BoutonSouris::gauche, 480, 280, 8, -7, 5);
        report("stroke on white");
        key(touches::pave_5);
        report("keypad 5");
        click(c.bouton_nouveau_noir);
        report("New on black");
        option(c.choix_symetrie, Symetrie::vitrail);
        option(c.choix_trace, TypeTrace::eventail);
        drag(BoutonSouris::gauche, 480, 280, 8, -7, 5);
        report("fan in stained glass");

        // Strokes whose release goes astray: a move with no button held, a modal box.
        move(300, 300, false);
        press(BoutonSouris::gauche, 300, 300);
        move(320, 310);
        // The button was pressed but no release is ever sent; this move with held false is the
        // editor's only sign that the stroke is over.
        move(340, 330, false);
        move(360, 340, false);
        report("release gone astray");
        press(BoutonSouris::gauche, 200, 300);
        move(230, 310);
        pf.couleurs.push_back(0x123456);
        click(c.bouton_couleur_crayon);
        // Sent with the button still held, as if the user had kept moving after the dialog closed,
        // and again without any release.
        move(260, 330);
        report("a box ends the stroke");
        option(c.choix_trace, TypeTrace::lignes);
        option(c.choix_couleur_crayon, SourceCouleur::aleatoire);
        move(100, 400, false);
        press(BoutonSouris::gauche, 100, 400);
        // Only the first click of a line is made, so its second end is still following the pointer
        // when the new picture is asked for.
        release(BoutonSouris::gauche, 100, 400);
        move(200, 420, false);
        click(c.bouton_nouveau_blanc);
        report("a new picture takes the rubber band off");
        option(c.choix_trace, TypeTrace::eventail);
        drag(BoutonSouris::gauche, 450, 260, 8, 7, 6);
        report("a fan on white");

        // Saving and opening.
        type(c.champ_nom_generique, "dessin.png");
        pf.chemins_enregistrement.push_back(kDir + "saved.png");
        click(c.bouton_enregistrer);
        report("save PNG");
        type(c.champ_nom_generique, "dessin.bmp");
        // The path has no extension on purpose. The file is looked for later as saved.bmp, both
        // when it is opened and in the final hashes.
        pf.chemins_enregistrement.push_back(kDir + "saved");
        click(c.bouton_enregistrer);
        report("save BMP (no extension)");
        pf.chemins_enregistrement.push_back(std::nullopt);
        click(c.bouton_enregistrer);
        report("save cancelled");
        // The picture is wiped before opening, so the next hash shows what came out of the file
        // and not what was still on the screen.
        click(c.bouton_nouveau_blanc);
        pf.chemins_ouverture.push_back(kDir + "saved.png");
        click(c.bouton_ouvrir);
        report("open PNG");
        pf.chemins_ouverture.push_back(kDir + "saved.bmp");
        click(c.bouton_ouvrir);
        report("open BMP");
        // Nothing in the script writes this file and main has emptied the directory, so opening it
        // takes the failure path.
        pf.chemins_ouverture.push_back(kDir + "nothing.bmp");
        click(c.bouton_ouvrir);
        report("open a missing file");

        // The settings that are written: thickness, kind, symmetry, auto-hide, menu colour.
        type(c.champ_epaisseur, "5");
        option(c.choix_trace, TypeTrace::losanges);
        option(c.choix_symetrie, Symetrie::miroir_vertical);

        // A new screen size.
        run([&] { e->redimensionne(900, 560); });
        report("resized");

        // Quit: no, then yes.
        pf.reponses.push_back(false);
        key(touches::echap);
        report("quit? no");
        pf.reponses.push_back(true);
        click(c.bouton_quitter);
        report("quit? yes");

        // Goes through the ten names ~100.bmp to ~109.bmp whether or not they exist. An absent one
        // prints "missing", so the number of output lines stays the same from run to run.
        for (int i = 0; i < 10; ++i) {
            const std::string f = kDir + "~" + std::to_string(100 + i) + ".bmp";
            std::printf("history ~%d.bmp %s\n", 100 + i, file_hash(f).c_str());
        }
        std::printf("saved.png %s\n", file_hash(kDir + "saved.png").c_str());
        std::printf("saved.bmp %s\n", file_hash(kDir + "saved.bmp").c_str());
        // The hashes are taken while the editor still exists, so the settings file must have been
        // written by the confirmed quit, not by the destructor.
        std::printf("velimo.prm %s\n", file_hash(kDir + "velimo.prm").c_str());
        // The editor is destroyed on return, so the borrowed pointer is cleared first.
        e = nullptr;
    }
};

}  // namespace

int main() {
    // Removes what an earlier run left behind. Old history, settings or saved files could
    // otherwise be read by the editor or hashed at the end as if this run had written them. It has
    // to come before main_run, which creates the directory again.
    std::system(("rm -rf " + kDir).c_str());
    Driver d;
    d.main_run();
    // Zero is returned even if some steps printed an error, so the result of a run lies in its
    // output, to be compared with that of another run.
    return 0;
}
