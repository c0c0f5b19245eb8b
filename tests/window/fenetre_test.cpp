// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "engine/erreur.h"
#include "storage/images.h"
#include "support/pictures.h"
#include "support/plateforme_test.h"
#include "support/repertoire.h"
#include "window/fenetre_principale.h"
#include "window/touches.h"
#include "window/traductions.h"

using namespace velimo;

// Drives a real main window with mouse, key, tooltip and close events, then compares the widgets,
// the editor's model and the picture with fixed expected values. Tests that need a window call
// demarre, which builds a new directory, test platform and window; controls taken from
// form_->editeur() are then turned into widgets through form_->widget. The test platform stands
// between the window and the user: it supplies queued answers and paths and records questions,
// errors and terminations. A few tests need no window and call the dialog preparation, text
// shortening or key code functions directly. Events given to sendEvent act before the call
// returns, while posted ones and repaints wait for an event loop, so several tests call
// processEvents before looking.
class FenetreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RepertoireTemporaire> dir_;
    // The order of the three members matters: they are destroyed from the last to the first, so
    // the window goes before the platform it was built on, and the platform before the directory
    // whose path it was given.
    std::unique_ptr<test::PlateformeTest> pf_;
    std::unique_ptr<FenetrePrincipale> form_;

    // Can be called more than once in a test, as the timestamp test does for its three cases; each
    // call starts from a new, empty set-up of the given screen size.
    void demarre(int largeur, int hauteur) {
        // The old window has to go first: the assignments below destroy the old directory and the
        // old platform, and the window was built on that platform.
        form_.reset();
        dir_ = std::make_unique<test::RepertoireTemporaire>();
        pf_ = std::make_unique<test::PlateformeTest>(largeur, hauteur, dir_->chemin());
        form_ = std::make_unique<FenetrePrincipale>(*pf_);
        form_->demarre();
    }
    // The cast gives null when the widget is not a W. Callers use the result without a check, so W
    // must be the widget's own class or one of its bases.
    template <typename W>
    W* w(const Controle& c) {
        return qobject_cast<W*>(form_->widget(c));
    }

    // Every text a dialog shows: its title, its buttons' and labels' texts.
    static QStringList textes(QWidget& w) {
        // findChildren searches the whole tree below the dialog, hidden widgets included. Texts
        // are taken raw, with the & that marks the shortcut letter, which is why the expected
        // strings contain it.
        QStringList t{w.windowTitle()};
        for (auto* b : w.findChildren<QAbstractButton*>()) t << b->text();
        for (auto* l : w.findChildren<QLabel*>()) t << l->text();
        return t;
    }

private slots:
    // Runs once before the other tests, and Qt Test runs none of them if it fails. The
    // translations must be installed before a dialog is built, since Qt's dialogs take their texts
    // when they are created.
    void initTestCase() { QVERIFY(charge_traductions_qt(*qApp)); }
    // Runs after each test and each data row. Only the window is destroyed here; the platform and
    // directory stay until the next demarre or the end of the program. For a test that built no
    // window the reset does nothing.
    void cleanup() { form_.reset(); }

    void lesDialoguesDeQtParlentFrancais() {
        QColorDialog couleur;
        PlateformeQt::prepare(couleur, 0x336699);
        couleur.show();
        const QStringList c = textes(couleur);
        // The whole text must match, so a translation that differs by a single & fails. The text
        // looked for is passed as the failure message, which tells which one is absent.
        for (const char* attendu :
             {"Sélectionner une couleur", "Couleurs de &base", "&Couleurs personnalisées", "OK",
              "Annuler", "&Ajouter aux couleurs personnalisées"})
            QVERIFY2(c.contains(QString::fromUtf8(attendu)), attendu);
        // The colour given to prepare has red in its low byte: 0x336699 is read as red 0x99, green
        // 0x66 and blue 0x33, the reverse of the order in a QColor built from a QRgb.
        QCOMPARE(couleur.currentColor(), QColor(0x99, 0x66, 0x33));

        QFileDialog enregistrer;
        DialogueEnregistrement d;
        d.titre = " enregistre l'image image_2.png";
        // Labels and patterns alternate, separated by bars. Qt wants one string for each filter
        // with the pattern in brackets; the labels already have that form, so the two labels are
        // what is expected and the separate patterns disappear.
        d.filtre = "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png";
        d.nom_fichier = "image_2.png";
        PlateformeQt::prepare(enregistrer, d);
        QCOMPARE(enregistrer.nameFilters(),
                 QStringList({"Images bitmap (*.bmp)", "Images PNG (*.png)"}));
        // The PNG filter is second in the list and the proposed name ends in .png; the dialog must
        // open on that filter and not on the first one.
        QCOMPARE(enregistrer.selectedNameFilter(), QString("Images PNG (*.png)"));
        enregistrer.show();
        const QStringList e = textes(enregistrer);
        for (const char* attendu : {" enregistre l'image image_2.png", "&Enregistrer", "Annuler",
                                    "&Nom de fichier :", "Fichiers de type :"})
            QVERIFY2(e.contains(QString::fromUtf8(attendu)), attendu);

        QFileDialog ouvrir;
        // No field is set here, so this covers what a default request shows: its texts must still
        // come out in French.
        PlateformeQt::prepare(ouvrir, DialogueOuverture{});
        ouvrir.show();
        const QStringList o = textes(ouvrir);
        for (const char* attendu : {"Ouvrir", "&Ouvrir", "Annuler"})
            QVERIFY2(o.contains(QString::fromUtf8(attendu)), attendu);

        // The text fields' menu.
        QLineEdit champ;
        // createStandardContextMenu hands the menu over to the caller, so the unique_ptr has to
        // delete it.
        std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
        QStringList actions;
        // An action's text can carry its shortcut after a tab, as in "Cop&ier\tCtrl+C"; only the
        // part before the tab is kept for the comparison.
        for (QAction* a : menu->actions()) actions << a->text().section('\t', 0, 0);
        for (const char* attendu : {"Cop&ier", "Co&ller", "Tout sélectionner"})
            QVERIFY2(actions.contains(QString::fromUtf8(attendu)), attendu);
        // Checks the other side as well: the English text must be gone, not merely joined by a
        // French one.
        QVERIFY(!actions.contains("Select All"));
    }

    void controlesDecalesAuMilieuDeLEcran_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("decalage");
        // The shift is half the width beyond 1377, rounded down: (1920 - 1377) / 2 = 271.5 gives
        // 271. A screen of exactly 1377 leaves nothing to share out, hence the row with 0.
        QTest::newRow("1920") << 1920 << 271;
        QTest::newRow("1377") << 1377 << 0;
    }
    void controlesDecalesAuMilieuDeLEcran() {
        QFETCH(int, largeur);
        QFETCH(int, decalage);
        demarre(largeur, 768);
        Editeur& e = form_->editeur();
        // Fixes the number of children first, so that the loop below cannot pass by running over a
        // shorter list.
        QCOMPARE(static_cast<int>(e.controles.panneau_outils.enfants.size()), 54);
        for (Controle* c : e.controles.panneau_outils.enfants) {
            QWidget* widget = form_->widget(*c);
            QVERIFY2(widget != nullptr, c->nom().c_str());
            // x() is relative to the parent, so it can be compared with the model's left() only
            // once the parent is known to be the tool panel.
            QCOMPARE(widget->parentWidget()->objectName(), QString("panneau_outils"));
            QCOMPARE(widget->x(), c->left());
        }
        // The first number of each rectangle is the place at width 1377, and the shift is added to
        // it: 749 + 271 = 1020 on a screen of 1920. Heights, widths and vertical places do not
        // change with the screen.
        QCOMPARE(form_->widget(e.controles.bouton_centre)->geometry(),
                 QRect(749 + decalage, 22, 56, 29));
        QCOMPARE(form_->widget(e.controles.champ_petales)->geometry(),
                 QRect(676 + decalage, 20, 34, 32));
        QCOMPARE(form_->widget(e.controles.liste_modes)->geometry(),
                 QRect(677 + decalage, 55, 684, 21));
        QCOMPARE(form_->widget(e.controles.etiquette_version)->pos(), QPoint(9 + decalage, 114));
        // The panel itself is not shifted: it starts at x = 0, spans the full width and is docked
        // at the bottom, here from 768 - 132 = 636. Only its children move to the middle.
        QCOMPARE(form_->widget(e.controles.panneau_outils)->geometry(),
                 QRect(0, 768 - 132, largeur, 132));
        QCOMPARE(w<QLabel>(e.controles.legende_petales)->text(), QString("nb de pétales"));
        QCOMPARE(w<QLabel>(e.controles.legende_spirale)->text(), QString("tour(s) f ="));
        QCOMPARE(w<QGroupBox>(e.controles.choix_symetrie)->title(), QString("Symétrie"));
        QCOMPARE(w<QGroupBox>(e.controles.choix_couleur_crayon)->title(),
                 QString("Couleur  crayon"));
        QCOMPARE(w<QCheckBox>(e.controles.case_masquage_auto)->text(),
                 QString("Menu disparait automatiquement"));
        QCOMPARE(w<QLineEdit>(e.controles.piege_a_focus)->text(), QString("piège à focus"));
        QCOMPARE(w<QComboBox>(e.controles.liste_modes)->count(), 16);
        QCOMPARE(w<QComboBox>(e.controles.liste_modes)->maxVisibleItems(), 16);
        // Index 15 is the last of the 16 entries, so its ending shows that the list was filled to
        // the end with its text whole.
        QCOMPARE(w<QComboBox>(e.controles.liste_modes)->itemText(15).right(2), QString("x}"));
        QCOMPARE(form_->widget(e.controles.bouton_coloriage)->toolTip(),
                 QString("coloriage aléatoire"));
        // This button has no hint, and the widget must say so with an empty text; the tooltip test
        // below relies on the difference between the two kinds of control.
        QCOMPARE(form_->widget(e.controles.bouton_enregistrer)->toolTip(), QString());
    }

    void valeursDeDemarrage() {
        demarre(1920, 1080);
        Editeur& e = form_->editeur();
        // Each option group must start on its first button. The second is checked too, so that a
        // group showing two buttons down would fail.
        for (const GroupeOptions* g : std::initializer_list<const GroupeOptions*>{
                 &e.controles.choix_couleur_crayon, &e.controles.choix_couleur_peinture,
                 &e.controles.choix_symetrie, &e.controles.choix_trace,
                 &e.controles.choix_dessin_peinture}) {
            auto* groupe = qobject_cast<VueOptions*>(form_->widget(*g));
            QVERIFY(groupe->bouton(0)->isChecked());
            QVERIFY(!groupe->bouton(1)->isChecked());
        }
        QCOMPARE(w<QComboBox>(e.controles.liste_modes)->currentIndex(), 0);
        QCOMPARE(w<QLabel>(e.controles.invite_centre)->text(), QString());
        // Hidden and filled are separate matters: the counters label is not shown at start, yet it
        // must already hold its text, checked on the next line.
        QVERIFY(!form_->widget(e.controles.trace_compteurs_avant)->isVisible());
        QCOMPARE(w<QLabel>(e.controles.trace_compteurs_avant)->text(), QString("-1/-1"));
        QCOMPARE(w<QLineEdit>(e.controles.champ_epaisseur)->text(), QString("10"));
        QCOMPARE(w<QLabel>(e.controles.etiquette_repertoire)->text(),
                 QString::fromStdString(dir_->chemin()));
        QVERIFY(!form_->panneau_aide()->isVisible());
        // The picture fills the window; its area ends above the docked tool panel.
        QCOMPARE(form_->vue_image()->size(), QSize(1920, 1080));
        QCOMPARE(form_->zone_image()->geometry(), QRect(0, 0, 1920, 1080 - 132));
        QCOMPARE(form_->windowTitle(), QString("Velimo"));
        QVERIFY(!form_->windowIcon().isNull());
    }

    void aideEtX() {
        demarre(1920, 1080);
        Editeur& e = form_->editeur();
        QWidget* aide = form_->widget(e.controles.bouton_aide);
        QTest::mouseClick(aide, Qt::LeftButton);
        QVERIFY(form_->panneau_aide()->isVisible());
        // The panel is centred on the whole window with integer division: (1920 - 401) / 2 = 759
        // and (1080 - 385) / 2 = 347, both rounded down from a half.
        QCOMPARE(form_->panneau_aide()->geometry(),
                 QRect((1920 - 401) / 2, (1080 - 385) / 2, 401, 385));
        QTest::mouseClick(aide, Qt::LeftButton);
        QVERIFY(!form_->panneau_aide()->isVisible());
        // Opened a third time so that the panel's own close button can be tried. The help button
        // toggles, while this one only has to close.
        QTest::mouseClick(aide, Qt::LeftButton);
        QTest::mouseClick(form_->widget(e.controles.bouton_fermer_aide), Qt::LeftButton);
        QVERIFY(!form_->panneau_aide()->isVisible());
        // The model must follow the widget. If it still said visible, the next click on the help
        // button would start from the wrong state.
        QVERIFY(!e.controles.panneau_aide.visible());
    }

    void seulsLesControlesAvecBulleEnMontrentUne() {
        demarre(1920, 1080);
        Editeur& e = form_->editeur();
        QVERIFY(e.controles.panneau_outils.bulle_active());
        // Qt hands a hint request that a widget does not answer on to its parents: count the
        // requests that reach the tool panel, whose own hint would then show.
        struct Compteur : QObject {
            int demandes = 0;
            bool eventFilter(QObject*, QEvent* ev) override {
                // The comparison counts as 0 or 1, so the counter rises for tooltip requests and
                // ignores the other events that pass through the panel.
                demandes += ev->type() == QEvent::ToolTip;
                // False lets the event go on to the panel. With true the panel would never answer,
                // and the check of its own hint text would fail.
                return false;
            }
        } compteur;
        QWidget* panneau = form_->widget(e.controles.panneau_outils);
        panneau->installEventFilter(&compteur);
        // Sends one tooltip request to the target and tells whether the panel received it. The
        // counter starts again at zero for each call, and sendEvent works at once, so it is final
        // when the lambda returns. The panel as target also passes its own filter, which makes it
        // the positive control of the test.
        auto atteint_le_panneau = [&](QWidget* cible) {
            compteur.demandes = 0;
            const QPoint p(2, 2);
            QHelpEvent demande(QEvent::ToolTip, p, cible->mapToGlobal(p));
            QApplication::sendEvent(cible, &demande);
            return compteur.demandes > 0;
        };
        QVERIFY(atteint_le_panneau(panneau));
        QCOMPARE(QToolTip::text(), QString("click droit pour changer la couleur  du menu "));
        QVERIFY(!atteint_le_panneau(form_->widget(e.controles.bouton_coloriage)));
        QCOMPARE(QToolTip::text(), QString("coloriage aléatoire"));
        // No hint of their own: nothing, not the panel's.
        auto* symetrie = qobject_cast<VueOptions*>(form_->widget(e.controles.choix_symetrie));
        // Covers plain buttons, a label, an option group and a radio button inside that group. The
        // last one has two parents to pass, so a request stopped only by direct children of the
        // panel would be noticed.
        for (QWidget* sans :
             {form_->widget(e.controles.bouton_nouveau_noir),
              form_->widget(e.controles.bouton_quitter), form_->widget(e.controles.legende_petales),
              static_cast<QWidget*>(symetrie), static_cast<QWidget*>(symetrie->bouton(2))})
            QVERIFY2(!atteint_le_panneau(sans), qPrintable(sans->objectName()));
        // The panel outlives this test function's local filter object, so the two are separated
        // here. The tooltip belongs to the application, so it is hidden lest its text carry over
        // into another test.
        panneau->removeEventFilter(&compteur);
        QToolTip::hideText();
    }

    void lesLibellesTiennentDansLeursCases() {
        demarre(1920, 1080);
        Editeur& e = form_->editeur();
        const ControlesPanneau design;  // the captions as designed, before start-up
        const auto& enfants = e.controles.panneau_outils.enfants;
        // The running panel and the fresh design are paired by index, which holds because both
        // lists are filled in the same order by the same class. Widths and fonts come from the
        // running control, captions from the design.
        for (std::size_t i = 0; i < enfants.size(); ++i) {
            const Controle& c = *enfants[i];
            const Controle& d = *design.panneau_outils.enfants[i];
            QWidget* widget = form_->widget(c);
            const QFontMetrics fm(widget->font());
            const QStyle* style = widget->style();
            // Measures a text in pixels with the font the widget really uses, so the result
            // follows the face that was loaded and not a fixed table.
            auto largeur = [&](const std::string& t) {
                return fm.horizontalAdvance(QString::fromStdString(t));
            };
            const QByteArray quoi = QByteArray::fromStdString(c.nom() + " \"" + d.libelle() + "\"");
            switch (c.genre()) {
                case Genre::bouton:
                    QVERIFY2(largeur(d.libelle()) + 4 <= c.width(), quoi);
                    break;
                case Genre::etiquette:
                    QVERIFY2(largeur(d.libelle()) <= c.width(), quoi);
                    break;
                case Genre::case_a_cocher:
                    // A check box needs room for its box, the gap after it and the text. The first
                    // two come from the widget's style, because they differ from one style to
                    // another.
                    QVERIFY2(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr,
                                                        widget) +
                                     largeur(d.libelle()) <=
                                 c.width(),
                             quoi);
                    break;
                case Genre::options: {
                    // Two separate limits apply to a group: its title must fit in the frame's top
                    // edge, and each option, with its round indicator and gap, must fit in the
                    // width less 6 pixels.
                    QVERIFY2(largeur(d.libelle()) + 12 <= c.width(), quoi);
                    const int indicateur =
                        style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
                    // The cast is valid because genre() has just said that this control is an
                    // option group.
                    for (const std::string& option : static_cast<const GroupeOptions&>(c).options)
                        QVERIFY2(indicateur + largeur(option) <= c.width() - 6,
                                 QByteArray::fromStdString(c.nom() + " " + option));
                    break;
                }
                default:
                    // Acts on the for loop, not on the switch: kinds without a measured caption
                    // skip the font check below, while those that end in break go through it.
                    continue;
            }
            // With the narrow face, at the design's height.
            QCOMPARE(widget->font().pixelSize(), c.police.hauteur);
        }
    }

    void couleursPerso() {
        demarre(1920, 1080);
        // QColorDialog keeps its custom colours for the whole application, so no dialog needs to
        // be open: they are set and read back through static functions.
        PlateformeQt::applique_couleurs_perso(form_->editeur().dialogue_couleur.valeurs_perso());
        const QRgb attendu[16] = {
            qRgb(255, 128, 64),  qRgb(231, 254, 218), qRgb(255, 250, 217), qRgb(179, 224, 255),
            qRgb(253, 234, 225), qRgb(236, 225, 253), qRgb(251, 225, 253), qRgb(255, 245, 221),
            qRgb(255, 128, 64),  qRgb(255, 240, 138), qRgb(100, 193, 255), qRgb(106, 196, 255),
            qRgb(250, 198, 173), qRgb(220, 200, 251), qRgb(183, 251, 249), qRgb(245, 216, 176)};
        QCOMPARE(QColorDialog::customCount(), 16);
        // Both sides are opaque QRgb values, since qRgb sets alpha to 255 and so does the colour
        // read back; the comparison therefore depends on red, green and blue alone.
        for (int i = 0; i < 16; ++i) QCOMPARE(QColorDialog::customColor(i).rgb(), attendu[i]);
    }

    void uneErreurEstMontreeEtLeProgrammeContinue() {
        demarre(1920, 1080);
        // execute must catch what its function throws and give the message to the platform. An
        // exception that escaped would end this test here.
        form_->execute([] { throw erreur_conversion("abc"); });
        QCOMPARE(pf_->erreurs.size(), std::size_t(1));
        QCOMPARE(pf_->erreurs[0], std::string("'abc' n'est pas une valeur entière correcte"));
        bool execute = false;
        // A second call shows that the failure left nothing blocked: work given to the window
        // after an error still runs.
        form_->execute([&] { execute = true; });
        QVERIFY(execute);
    }

    void lesClicsDeLUtilisateurPassentParLesModeles() {
        demarre(1920, 1080);
        Editeur& e = form_->editeur();
        auto* ombre1 = w<QCheckBox>(e.controles.case_ombre_1);
        auto* ombre2 = w<QCheckBox>(e.controles.case_ombre_2);
        QTest::mouseClick(ombre1, Qt::LeftButton);
        QVERIFY(e.controles.case_ombre_1.cochee());
        // The two shadow boxes exclude each other: ticking the second must untick the first in the
        // model and also on screen, which is why both are checked.
        QTest::mouseClick(ombre2, Qt::LeftButton);
        QVERIFY(e.controles.case_ombre_2.cochee());
        QVERIFY(!e.controles.case_ombre_1.cochee());
        QVERIFY(!ombre1->isChecked());
        // An up-down arrow writes its field and runs the clone handlers.
        auto* fleches = form_->widget(e.controles.fleches_clones);
        // The first tool button found in the pair is the one that raises the value. The click must
        // reach both ends: the text of the field and the number of clones used by the painter.
        QTest::mouseClick(fleches->findChildren<QToolButton*>().at(0), Qt::LeftButton);
        QCOMPARE(w<QLineEdit>(e.controles.champ_clones)->text(), QString("2"));
        QCOMPARE(e.rendu.peintre().nb_clones, 2);
    }

    void lePointeurDessineSurLImage() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        // One stroke without copies, in the chosen colour and one pixel wide, makes the pixels
        // touched predictable.
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
        e.controles.champ_epaisseur.set_texte("1");
        QWidget* vue = form_->vue_image();
        QTest::mousePress(vue, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // Built by hand because a move needs two different values: no button caused it, but the
        // left one is held down. Without the held button the window would end the stroke, as a
        // later test shows.
        QMouseEvent deplacement(QEvent::MouseMove, QPointF(150, 120), QPointF(150, 120),
                                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &deplacement);
        QTest::mouseRelease(vue, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
        QCOMPARE(e.image.pixel(100, 100), couleurs::vert);
        e.historique.attend();  // the history picture is written away from the window's thread
        QCOMPARE(e.historique.courant, 0);
        // The picture on screen is the picture in memory.
        const QImage vu = vue->grab(QRect(95, 95, 60, 30)).toImage();
        QCOMPARE(QColor(vu.pixel(5, 5)), QColor(0, 128, 0));
        QCOMPARE(QColor(vu.pixel(0, 0)), QColor(0, 0, 0));
        // The centre pick shows the cross and its prompt.
        QTest::mouseClick(form_->widget(e.controles.bouton_centre), Qt::LeftButton);
        QCOMPARE(w<QLabel>(e.controles.invite_centre)->text(), QString("clik au centre"));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
        QCOMPARE(e.rendu.centre.x, 10);
        // The click on the picture ends the centre pick, and the cross must go with it; a null
        // override cursor means that the normal one is back.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void laMarqueDuCentreSeVoitSurLEcranPasDansLImage() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        QWidget* vue = form_->vue_image();
        // A copy, taken before the pick. The click further down changes the renderer's centre, and
        // the checks after it must still look at the old place.
        const Point c = e.rendu.centre;
        auto vu = [&](int x, int y) {
            // Repaint requests wait in the event queue, so they are handled before the widget is
            // read.
            QCoreApplication::processEvents();
            return QColor(vue->grab().toImage().pixel(x, y));
        };
        QCOMPARE(vu(c.x + 8, c.y), QColor(Qt::black));  // nothing at start
        QTest::mouseClick(form_->widget(e.controles.bouton_centre), Qt::LeftButton);
        // The ring around the centre and a ray straight down, two-toned.
        QVERIFY(vu(c.x + 8, c.y) != QColor(Qt::black));
        QVERIFY(vu(c.x, c.y + 100) != QColor(Qt::black));
        // The same two points are read in the picture in memory: the mark is painted over it on
        // the way to the screen and must never be stored in it.
        QCOMPARE(e.image.pixel(c.x + 8, c.y), couleurs::noir);
        QCOMPARE(e.image.pixel(c.x, c.y + 100), couleurs::noir);
        // The new centre clicked: gone.
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(vu(c.x + 8, c.y), QColor(Qt::black));
        // 108 is the new centre's 100 plus the 8 pixels at which the ring was seen before, so this
        // shows that the mark has not just moved to the new place.
        QCOMPARE(vu(108, 80), QColor(Qt::black));
        QCOMPARE(e.rendu.centre, (Point{100, 80}));
    }

    void cEstLImageQuiArriveALEcran() {
        // What the window hands the window system, read back from the platform: after a
        // stroke that touches tiles all around the centre and moves of the centre's mark,
        // every pixel of the window is the picture's, or the mark's where it is shown.
        demarre(640, 480);
        Editeur& e = form_->editeur();
        // The tool panel would cover the lower part of the window, and those pixels would count as
        // differences from the picture.
        e.controles.panneau_outils.set_visible(false);
        e.controles.choix_symetrie.choisis(Symetrie::rosace);
        e.controles.champ_petales.set_texte("24");
        e.controles.champ_epaisseur.set_texte("3");
        QWidget* vue = form_->vue_image();
        auto ecran = [&] {
            QCoreApplication::processEvents();
            return QGuiApplication::primaryScreen()
                ->grabWindow(form_->winId(), 0, 0, 640, 480)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Counts the pixels that differ between screen and picture. The mask drops the top byte,
        // which holds no colour, and the loops assume the 640 by 480 window made above.
        auto differences = [&](const QImage& vu) {
            int n = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    n += (vu.pixel(x, y) & 0xFFFFFF) != (en_pixel(e.image.pixel(x, y)) & 0xFFFFFF);
            return n;
        };
        QCOMPARE(differences(ecran()), 0);
        QTest::mousePress(vue, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        for (int i = 1; i <= 12; ++i) {
            QMouseEvent m(QEvent::MouseMove, QPointF(300 + 7 * i, 200 + 3 * i),
                          QPointF(300 + 7 * i, 200 + 3 * i), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(vue, &m);
            // Compared in the middle of the stroke, after moves 4, 8 and 12, so an area drawn in
            // memory but left out of a repaint is caught while the button is still down. A check
            // at the end alone could miss it.
            if (i % 4 == 0) QCOMPARE(differences(ecran()), 0);
        }
        // Releases at the place of the last move: 300 + 7 * 12 = 384 and 200 + 3 * 12 = 236.
        QTest::mouseRelease(vue, Qt::LeftButton, Qt::NoModifier, QPoint(384, 236));
        // More than 1000 pixels must have changed colour. Without this, a stroke that drew nothing
        // would leave two black pictures and the comparison would pass.
        QVERIFY(test::compte(e.image, couleurs::noir) < 640 * 480 - 1000);
        QCOMPARE(differences(ecran()), 0);
        // The mark over the picture, then gone again.
        QTest::mouseClick(form_->widget(e.controles.bouton_centre), Qt::LeftButton);
        // The comparison must be able to fail: with the mark shown, screen and picture have to
        // differ.
        QVERIFY(differences(ecran()) > 0);
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(differences(ecran()), 0);
    }

    void lImageArriveOpaqueAQt() {
        // What a compositor gets: the picture painted into a buffer with an alpha channel,
        // starting transparent, comes out opaque.
        demarre(320, 240);
        QWidget* vue = form_->vue_image();
        QImage tampon(vue->size(), QImage::Format_ARGB32_Premultiplied);
        tampon.fill(Qt::transparent);
        vue->render(&tampon);
        // Two opposite corners and a point inside, so an edge left unpainted would show as alpha
        // 0.
        for (QPoint p : {QPoint(0, 0), QPoint(160, 100), QPoint(319, 239)})
            QCOMPARE(qAlpha(tampon.pixel(p)), 255);
        QCOMPARE(QColor(tampon.pixel(160, 100)), QColor(Qt::black));
    }

    void lesTextesEnormesSontAbreges() {
        const std::string court = "'abc' n'est pas une valeur entière correcte";
        QCOMPARE(PlateformeQt::abrege(court), QString::fromStdString(court));
        // 10 << 20 is 10,485,760, so the quoted value alone has over ten million digits.
        const std::string long_ =
            "'" + std::string(10 << 20, '7') + "' n'est pas une valeur entière correcte";
        const QString a = PlateformeQt::abrege(long_);
        // The middle is what gets cut: the first digits and the whole explanation after the
        // closing quote must survive, so the message can still be understood.
        QVERIFY(a.size() < 2100);
        QVERIFY(a.startsWith("'777"));
        QVERIFY(a.endsWith("' n'est pas une valeur entière correcte"));
        QCOMPARE(PlateformeQt::filtre_qt("images (*.bmp)|*.bmp"), QString("images (*.bmp)"));
    }

    void codesDesTouches() {
        // The same key gives two codes. On the keypad a digit is 96 plus its value, so 5 gives 101
        // and 3 gives 99; without the keypad modifier, 5 gives 53, its character code.
        QCOMPARE(code_touche(Qt::Key_5, Qt::KeypadModifier, 0), 101);
        QCOMPARE(code_touche(Qt::Key_3, Qt::KeypadModifier, 0), 99);
        QCOMPARE(code_touche(Qt::Key_Plus, Qt::KeypadModifier, 0), 107);
        QCOMPARE(code_touche(Qt::Key_Minus, Qt::KeypadModifier, 0), 109);
        QCOMPARE(code_touche(Qt::Key_PageDown, Qt::KeypadModifier, 0), 34);  // Num Lock off
        QCOMPARE(code_touche(Qt::Key_5, Qt::NoModifier, 0), 53);
        QCOMPARE(code_touche(Qt::Key_E, Qt::ShiftModifier, 0), 69);
        QCOMPARE(code_touche(Qt::Key_Escape, Qt::NoModifier, 0), 27);
        QCOMPARE(code_touche(Qt::Key_F1, Qt::NoModifier, 0), 112);
        QCOMPARE(code_touche(Qt::Key_F12, Qt::NoModifier, 0), 123);
        QCOMPARE(code_touche(Qt::Key_Left, Qt::NoModifier, 0), 37);
        // On the top row the key's position decides and the symbol does not count: position 10
        // gives 49, and position 13 gives 49 + 3 = 52, whatever character the layout puts there.
        QCOMPARE(code_touche(Qt::Key_Ampersand, Qt::NoModifier, 10), 49);   // French top row
        QCOMPARE(code_touche(Qt::Key_BraceLeft, Qt::AltModifier, 13), 52);  // AltGr+4
        // Punctuation takes the code of its key, never a command's: Shift+ù (%) is not Left,
        // ' is not Right, { is not F12.
        QCOMPARE(code_touche(Qt::Key_Percent, Qt::ShiftModifier, 48), 192);
        QCOMPARE(code_touche(Qt::Key_Ugrave, Qt::NoModifier, 48), 192);
        QCOMPARE(code_touche(Qt::Key_Exclam, Qt::NoModifier, 61), 223);
        QCOMPARE(code_touche(Qt::Key_Percent, Qt::NoModifier, 0), 192);
        QCOMPARE(code_touche(Qt::Key_Apostrophe, Qt::NoModifier, 0), 222);
        QCOMPARE(code_touche(Qt::Key_BraceLeft, Qt::NoModifier, 0), 219);
        // The codes that no punctuation key, and no key known by its position alone, may produce.
        // A new command key has to be added here to be covered by the two loops below.
        const std::set<int> commandes = {27, 32,  37,  39,  67,  69,  75,  77, 80,
                                         99, 101, 107, 109, 112, 119, 120, 123};
        // Qt's key values for these characters equal their Latin-1 codes, so the number serves as
        // key and as character. Letters and digits are skipped because some of them are commands,
        // such as E with 69; 0x7F to 0xA0 holds no visible character.
        for (int symbole = 0x21; symbole <= 0xFF; ++symbole) {
            const QChar c(symbole);
            if (c.isLetterOrNumber() || (symbole > 0x7E && symbole < 0xA1)) continue;
            const int code = code_touche(symbole, Qt::NoModifier, 0);
            QVERIFY2(!commandes.count(code), qPrintable(QString("%1 gives %2").arg(c).arg(code)));
        }
        for (quint32 position = 8; position < 256; ++position) {
            if (position >= 10 && position <= 19) continue;  // the top row: digits
            // With an unknown key only the position is left to go by. Even the place of a letter
            // key must then give no command, so letters have to be recognised by their symbol.
            const int code = code_touche(Qt::Key_unknown, Qt::NoModifier, position);
            QVERIFY2(!commandes.count(code), qPrintable(QString::number(position)));
        }
        QCOMPARE(caractere_1252(QString("é")), 233);
        // In Windows-1252 the euro sign is 0x80, far from its Unicode value, while é has the same
        // number in both. An empty text gives -1, which no character uses.
        QCOMPARE(caractere_1252(QString("€")), 0x80);
        QCOMPARE(caractere_1252(QString()), -1);
    }

    void lesTouchesPassentParLaFenetreAvantLeControle() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        // The focus trap holds the focus: every key is a command first.
        auto* piege = w<QLineEdit>(e.controles.piege_a_focus);
        piege->setFocus();
        piege->setText("abc");
        piege->setCursorPosition(3);
        // A marker used in several tests: a new picture paints over it, so a red pixel means that
        // no such command ran and a black one that it did.
        e.image.set_pixel(5, 5, couleurs::rouge);
        QTest::keyClick(piege, Qt::Key_E, Qt::NoModifier);
        QCOMPARE(e.image.pixel(5, 5), couleurs::noir);  // E: a new picture
        QCOMPARE(piege->text(), QString("abce"));
        // Space: the panel goes, its character is consumed; the next characters choose
        // pen modes and never reach the field.
        QTest::keyClick(piege, Qt::Key_Space, Qt::NoModifier, ' ');
        QVERIFY(!e.controles.panneau_outils.visible());
        QTest::keyClick(piege, Qt::Key_5, Qt::NoModifier);
        // With the panel hidden the keys act as commands only: 5 chooses the pen mode and W
        // changes the thickness, and neither character may show up in the trap.
        QCOMPARE(e.couleurs.mode, PenMode::xor_pen);
        QTest::keyClick(piege, Qt::Key_W, Qt::NoModifier);
        QCOMPARE(e.controles.champ_epaisseur.texte(), std::string("14"));
        QCOMPARE(piege->text(), QString(""));  // the toggle emptied the trap
        QTest::keyClick(piege, Qt::Key_Space, Qt::NoModifier, ' ');
        QVERIFY(e.controles.panneau_outils.visible());
        // The panel back: the space reaches the field this time.
        QCOMPARE(piege->text(), QString(" "));
        // A number field drops the space and steps with the arrows.
        auto* facteur = w<QLineEdit>(e.controles.champ_facteur);
        facteur->setFocus();
        QTest::keyClick(facteur, Qt::Key_Up);
        QCOMPARE(e.controles.champ_facteur.texte(), std::string("976"));
        QCOMPARE(facteur->text(), QString("976"));
        // The number field refuses the space, and the space must not hide the panel either: it is
        // consumed without any effect.
        QTest::keyClick(facteur, Qt::Key_Space, Qt::NoModifier, ' ');
        QCOMPARE(facteur->text(), QString("976"));
        QVERIFY(e.controles.panneau_outils.visible());
    }

    void taperDansUnChampNeLanceAucuneCommande() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        auto* nom = w<QLineEdit>(e.controles.champ_nom_generique);
        nom->setFocus();
        nom->selectAll();
        e.image.set_pixel(5, 5, couleurs::rouge);
        // Three pictures and one step back leave the history on the middle one, with a neighbour
        // on each side. A stray undo or a stray redo would therefore both change the index.
        for (int i = 0; i < 3; ++i) e.historique.instantane();
        e.historique.precedente();
        const int courant = e.historique.courant;
        // Typed as a person types a name: e (new picture), p (paint), m, k, c, space (the
        // panel), the arrows (the history), Backspace and Delete, Ctrl (the centre), Ctrl+Z,
        // Ctrl+A, the keypad's + and 5.
        QTest::keyClicks(nom, "fleur.png");
        QTest::keyClick(nom, Qt::Key_Space, Qt::NoModifier, ' ');
        QTest::keyClicks(nom, "km");
        QTest::keyClick(nom, Qt::Key_Left);
        QTest::keyClick(nom, Qt::Key_Left);
        QTest::keyClick(nom, Qt::Key_Backspace);
        QTest::keyClick(nom, Qt::Key_Right);
        QTest::keyClick(nom, Qt::Key_Delete);
        QTest::keyClick(nom, Qt::Key_Plus, Qt::KeypadModifier, '+');
        QTest::keyClick(nom, Qt::Key_5, Qt::KeypadModifier, '5');
        // Ctrl alone is sent as its own press, as a keyboard does before any shortcut. Outside a
        // text field this very press starts the centre pick.
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(nom, &ctrl);
        QCOMPARE(nom->text(), QString("fleur.pngk+5"));
        QTest::keyClick(nom, Qt::Key_Z, Qt::ControlModifier);  // the field's own undo
        QTest::keyClick(nom, Qt::Key_A, Qt::ControlModifier);
        // Each check answers for some of the keys typed above: the red pixel for e, the drawing
        // mode for p, the panel for the space, the history index for the arrows and Ctrl+Z, and
        // the centre pick for Ctrl.
        QCOMPARE(e.image.pixel(5, 5), couleurs::rouge);
        QCOMPARE(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
        QVERIFY(e.controles.panneau_outils.visible());
        QCOMPARE(e.historique.courant, courant);
        QVERIFY(!e.gestes.choix_centre);
        QCOMPARE(e.controles.invite_centre.libelle(), std::string());
        QCOMPARE(pf_->sortie.tampons.size(), std::size_t(0));  // no melody
        // Compared with the field itself and not with a fixed text, because the undo just above
        // changed it; what matters is that the model followed.
        QCOMPARE(e.controles.champ_nom_generique.texte(), nom->text().toStdString());
        // Escape, the F-keys and Return keep their commands.
        QTest::keyClick(nom, Qt::Key_F8);
        QCOMPARE(e.historique.courant, courant - 1);
        QTest::keyClick(nom, Qt::Key_Escape);
        QCOMPARE(pf_->questions.size(), std::size_t(1));
        // The spiral factor, the number field the user types into.
        auto* facteur = w<QLineEdit>(e.controles.champ_facteur);
        facteur->setFocus();
        // The factor has three digits and begins with 97. Backspace removes the last, Left puts
        // the cursor between 9 and 7, and the 8 typed there makes 987. Had Left also acted as a
        // command, the history index checked below would have moved.
        facteur->setCursorPosition(3);
        QTest::keyClick(facteur, Qt::Key_Backspace);
        QTest::keyClick(facteur, Qt::Key_Left);
        QTest::keyClicks(facteur, "8");
        QCOMPARE(facteur->text(), QString("987"));
        QCOMPARE(e.controles.champ_facteur.texte(), std::string("987"));
        QCOMPARE(e.historique.courant, courant - 1);
        QCOMPARE(e.image.pixel(5, 5), couleurs::rouge);
        // The help text takes typing too.
        e.bascule_aide();
        auto* aide = form_->panneau_aide()->findChild<QPlainTextEdit*>();
        QVERIFY(aide);
        aide->setFocus();
        QTest::keyClicks(aide, "e k");
        QCOMPARE(e.image.pixel(5, 5), couleurs::rouge);
        QVERIFY(e.controles.panneau_outils.visible());
    }

    void fermerDepuisLeGestionnaireDeFenetresPoseLaQuestion() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        // The help panel dragged out of the window, floating in a frame of its own.
        e.bascule_aide();
        VuePanneauAide* aide = form_->panneau_aide();
        // Pressed near the top edge of the panel, moved with the button held and released
        // elsewhere: after this drag the panel must have a frame, which is needed for the last
        // check of the test.
        QTest::mousePress(aide, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
        QMouseEvent glisse(QEvent::MouseMove, QPointF(260, 60), aide->mapToGlobal(QPointF(260, 60)),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(aide, &glisse);
        QTest::mouseRelease(aide, Qt::LeftButton, Qt::NoModifier, QPoint(260, 60));
        QVERIFY(aide->cadre());
        // The answers are used in order, no for the first close and yes for the second. The third
        // close must find no question to answer.
        pf_->reponses = {false, true};
        QCloseEvent non;
        QApplication::sendEvent(form_.get(), &non);
        // A close event starts out accepted, so a refusal means that the window itself rejected
        // it. Nothing may have been written or ended by then.
        QVERIFY(!non.isAccepted());
        QCOMPARE(pf_->questions, std::vector<std::string>{"Confirmation: Quitter ?"});
        QCOMPARE(pf_->terminaisons, 0);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir_->fichier("velimo.prm"))));
        // Yes: the settings are written and the program ends, as with Escape.
        e.controles.champ_epaisseur.set_texte("7");
        QCloseEvent oui;
        QApplication::sendEvent(form_.get(), &oui);
        QCOMPARE(pf_->terminaisons, 1);
        // rfind with position 0 can match only at the start, so this tests that the file begins
        // with 7 and a Windows line end.
        QVERIFY(test::contenu(dir_->fichier("velimo.prm")).rfind("7\r\n", 0) == 0);
        // The end of the event loop closes the windows in turn: no second question, and the
        // help panel's frame closes too (a window that refused would keep the program on).
        QCloseEvent fin;
        QApplication::sendEvent(form_.get(), &fin);
        QVERIFY(fin.isAccepted());
        QCOMPARE(pf_->questions.size(), std::size_t(2));
        QCloseEvent cadre;
        QApplication::sendEvent(aide->cadre(), &cadre);
        QVERIFY(cadre.isAccepted());
    }

    void unDeplacementSansBoutonTermineLeTrait() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        e.controles.champ_epaisseur.set_texte("1");
        QWidget* vue = form_->vue_image();
        // Sends a move with the buttons of the caller's choice; the held buttons are the one thing
        // that separates the two kinds of move in this test.
        auto deplace = [vue](QPointF p, Qt::MouseButtons boutons) {
            QMouseEvent m(QEvent::MouseMove, p, vue->mapToGlobal(p), Qt::NoButton, boutons,
                          Qt::NoModifier);
            QApplication::sendEvent(vue, &m);
        };
        QTest::mousePress(vue, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        deplace(QPointF(150, 100), Qt::LeftButton);
        QCOMPARE(e.image.pixel(120, 100), couleurs::vert);
        // The release went to a box or to another window: the next move comes without it.
        deplace(QPointF(150, 200), Qt::NoButton);
        deplace(QPointF(300, 200), Qt::NoButton);
        QCOMPARE(e.image.pixel(150, 150), couleurs::noir);
        QCOMPARE(e.image.pixel(200, 200), couleurs::noir);
        QVERIFY(!e.gestes.trait_en_cours);
        e.historique.attend();  // the history picture is written away from the window's thread
        // The interrupted stroke must end like a normal one, with exactly one picture added to the
        // history.
        QCOMPARE(e.historique.courant, 0);
    }

    void uneToucheTenueNeRecommencePasCeQuiChangeLImage() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        QWidget* piege = form_->widget(e.controles.piege_a_focus);
        e.image.set_pixel(5, 5, couleurs::rouge);
        // Held K and E: the first press acts, the repeats do not.
        QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
        QApplication::sendEvent(piege, &k);
        QCOMPARE(e.historique.courant, 0);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an automatic repeat, which is all that sets it
            // apart from the first press.
            QKeyEvent encore(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k", true);
            QApplication::sendEvent(piege, &encore);
            QKeyEvent e_tenu(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e", true);
            // Painted red again in each round, so every repeated E is judged by itself.
            e.image.set_pixel(5, 5, couleurs::rouge);
            QApplication::sendEvent(piege, &e_tenu);
            QCOMPARE(e.image.pixel(5, 5), couleurs::rouge);
        }
        QCOMPARE(e.historique.courant, 0);
        // The last index is checked along with the current one: a repeated sweep would have added
        // pictures, even if the current index had somehow come back to 0.
        QCOMPARE(e.historique.dernier, 0);
    }

    void ctrlZEtCtrlMajZParcourentLHistorique() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        for (int i = 0; i < 3; ++i) e.historique.instantane();
        QWidget* piege = form_->widget(e.controles.piege_a_focus);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        // On a keyboard Ctrl goes down before Z, so the centre pick has already begun when Z
        // arrives. Ctrl+Z must cancel it, cursor included, and then step back from 2 to 1; with
        // Shift it returns to 2.
        QApplication::sendEvent(piege, &ctrl);
        QTest::keyClick(piege, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.historique.courant, 1);
        QVERIFY(!e.gestes.choix_centre);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QTest::keyClick(piege, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.historique.courant, 2);
    }

    void lePointeurAuBasDeLEcranRameneLePanneau() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        auto& panneau = e.controles.panneau_outils;
        // Read while the panel is still in place: this is the height to which it has to come back.
        const int maison = e.masquage.haut_menu;
        // Slid out of sight, as the auto-hide leaves it.
        panneau.set_alignement(Alignement::aucun);
        // 480 is the height of the window, so the panel starts just under its last row. The
        // alignment is cleared first so that docking does not decide the place.
        panneau.set_top(480);
        QCoreApplication::processEvents();
        QWidget* vue = form_->vue_image();
        // A move higher up must change nothing. Only the one below, on the last row at y = 479,
        // brings the panel back.
        QTest::mouseMove(vue, QPoint(300, 400));
        QCOMPARE(panneau.top(), 480);
        QMouseEvent bas(QEvent::MouseMove, QPointF(300, 479), vue->mapToGlobal(QPointF(300, 479)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vue, &bas);
        QCOMPARE(panneau.top(), maison);
        QCOMPARE(form_->widget(panneau)->y(), maison);
    }

    void laCoupureDesTouchesSurvitAuTourDuCompteurDuServeur() {
        // X and Wayland times are milliseconds on 32 bits: they wrap around every 49 days.
        struct Cas {
            // Times of the key that starts the sweep, of a key 1 ms later that must be dropped,
            // and of one about a minute later that must act.
            unsigned long balayage, pendant, apres;
        };
        // The first case does not wrap. In the second the counter passes zero: from 0xFFFFFFF0 to
        // 60000 is 16 + 60000 = 60016 ms. The third crosses the middle of the range, also by 60016
        // ms, where a signed 32-bit comparison would change sign.
        for (const Cas c : {Cas{1000, 1001, 61000}, Cas{0xFFFFFFF0ul, 0xFFFFFFF1ul, 60000},
                            Cas{0x7FFFFFF0ul, 0x7FFFFFF1ul, 0x8000EA60ul}}) {
            demarre(320, 240);
            Editeur& e = form_->editeur();
            QWidget* piege = form_->widget(e.controles.piege_a_focus);
            QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
            k.setTimestamp(c.balayage);
            QApplication::sendEvent(piege, &k);
            QCOMPARE(e.historique.courant, 0);
            // A second picture gives F8 something to step back to: the index stays at 1 when the
            // key is dropped and falls to 0 when it acts.
            e.historique.instantane_ecrite();
            QCOMPARE(e.historique.courant, 1);
            QKeyEvent pendant(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
            pendant.setTimestamp(c.pendant);
            QApplication::sendEvent(piege, &pendant);
            QCOMPARE(e.historique.courant, 1);  // pressed during the sweep: dropped
            QKeyEvent apres(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
            apres.setTimestamp(c.apres);
            QApplication::sendEvent(piege, &apres);
            QCOMPARE(e.historique.courant, 0);
        }
    }

    void ctrlSeulChoisitLeCentre() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        QWidget* piege = form_->widget(e.controles.piege_a_focus);
        // Ctrl pressed while Alt is held must not start the centre pick; only Ctrl by itself does.
        QKeyEvent ctrl_alt(QEvent::KeyPress, Qt::Key_Control,
                           Qt::ControlModifier | Qt::AltModifier);
        QApplication::sendEvent(piege, &ctrl_alt);
        QVERIFY(!e.gestes.choix_centre);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(piege, &ctrl);
        QVERIFY(e.gestes.choix_centre);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // The override cursor belongs to the application and not to this window, so the arrow is
        // put back here: other tests expect to find no override cursor.
        e.plateforme.set_cursor(Curseur::fleche);
    }

    // A long read runs on another thread: the window keeps handling its events (it repaints)
    // while the user's clicks wait for the end, and what the read throws is shown once.
    void uneLongueLectureLaisseLaFenetreVivre() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        QWidget* blanc = form_->widget(e.controles.bouton_nouveau_blanc);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                blanc,
                new QMouseEvent(t, QPointF(5, 5), blanc->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        // Atomic because the timer sets it in the window's thread while the work reads it in the
        // other. The plain flags need no such care: they are read only after the work has ended.
        std::atomic<bool> boucle_vue{false};
        bool sur_un_autre_fil = false, fond_pendant_noir = false, attente_finie = false;
        // The timer can fire only if events are handled in this thread while run_aside waits. It
        // notes the background before it sets the flag that lets the work finish.
        QTimer::singleShot(20, [&] {
            fond_pendant_noir = e.feuille.fond == couleurs::noir;
            boucle_vue = true;
        });
        const auto principal = std::this_thread::get_id();
        form_->execute([&] {
            form_->run_aside([&] {
                sur_un_autre_fil = std::this_thread::get_id() != principal;
                // The limit turns a window that handles no events into a failed check after ten
                // seconds instead of a test that never ends.
                const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!boucle_vue && std::chrono::steady_clock::now() < limite)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            // Set before the comparison because a failing QCOMPARE returns from the lambda only,
            // and the test goes on after it.
            attente_finie = true;
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        });
        QVERIFY(attente_finie);
        QVERIFY(sur_un_autre_fil);
        QVERIFY(boucle_vue);         // the window's loop ran while the work did
        QVERIFY(fond_pendant_noir);  // the click on "New" had not acted then
        QCOMPARE(e.feuille.fond, couleurs::noir);
        QCoreApplication::processEvents();
        QCOMPARE(e.feuille.fond, couleurs::blanc);  // and acts right after it

        form_->execute([&] {
            // Thrown in the other thread, the error has to be carried back through run_aside to
            // execute, which reports it; the list must hold this one message and no second copy.
            form_->run_aside([] { throw Erreur("EInvalidGraphic", "Image PNG incorrecte"); });
        });
        QCOMPARE(pf_->erreurs, std::vector<std::string>{"Image PNG incorrecte"});
    }

    // "Ouvrir" reads the picture aside and draws it.
    void ouvrirLitLImageAPart() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        const Picture p(8, 4, couleurs::rouge);
        const std::string chemin = dir_->chemin() + "rouge.bmp";
        ecrit_image(p, chemin, false);
        // The test platform gives this path in place of an open dialog, so it has to be queued
        // before the click.
        pf_->chemins_ouverture.push_back(chemin);
        QTest::mouseClick(form_->widget(e.controles.bouton_ouvrir), Qt::LeftButton);
        QVERIFY(pf_->erreurs.empty());
        // (7, 3) is the last pixel of the 8 by 4 picture and (8, 3) the first one to its right:
        // together they show that it is drawn at the top left corner and at its own size.
        QCOMPARE(e.image.pixel(7, 3), couleurs::rouge);
        QCOMPARE(e.image.pixel(8, 3), couleurs::noir);
    }

    void stopArreteLeBalayageEtLeResteAttend() {
        demarre(640, 480);
        Editeur& e = form_->editeur();
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        QWidget* stop = form_->widget(e.controles.bouton_arret);
        QWidget* blanc = form_->widget(e.controles.bouton_nouveau_blanc);
        // Clicks already waiting when the sweep starts: "stop" reaches it, "New" waits.
        for (QWidget* cible : {blanc, stop}) {
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    cible, new QMouseEvent(
                               t, QPointF(5, 5), cible->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                               t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                               Qt::NoModifier));
        }
        QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
        k.setTimestamp(1000);
        // The sweep runs inside this call, which returns only when it has ended; "stop" can
        // therefore come only from the clicks already posted.
        QApplication::sendEvent(form_->widget(e.controles.piege_a_focus), &k);
        QVERIFY(e.coloriage.arret);
        QCOMPARE(e.feuille.fond, couleurs::noir);  // "New" had not acted during the sweep
        QCOMPARE(e.historique.courant, 0);
        QCoreApplication::processEvents();
        QCOMPARE(e.feuille.fond, couleurs::blanc);  // and acts right after it
        // Keys pressed during the sweep are dropped; later ones act.
        QKeyEvent pendant(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        pendant.setTimestamp(1001);
        QApplication::sendEvent(form_->widget(e.controles.piege_a_focus), &pendant);
        QCOMPARE(e.historique.courant, 0);
        QKeyEvent apres(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        apres.setTimestamp(1000 + 60000);
        QApplication::sendEvent(form_->widget(e.controles.piege_a_focus), &apres);
        // The index is 0 both before and after this key, so it cannot tell a key that acted from
        // one that was dropped; the trace label on the next line carries that check.
        QCOMPARE(e.historique.courant, -1 + 1);
        QCOMPARE(e.controles.trace_compteurs_apres.libelle(), std::string("!! -> 0/0"));
    }
};

// Creates the application object and runs the private slots as tests. The class is declared in a
// .cpp file, so the code that moc generates for Q_OBJECT has to be included right after it.
QTEST_MAIN(FenetreTest)
#include "fenetre_test.moc"
