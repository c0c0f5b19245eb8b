// SPDX-License-Identifier: GPL-3.0-or-later
// The window on one screen, given as VELIMO_ECRAN (device pixels, "1920x1080") and Qt's scale
// (QT_SCALE_FACTOR): ctest runs it on small screens and at desktop scales.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "support/plateforme_test.h"
#include "support/repertoire.h"
#include "window/fenetre_principale.h"
#include "window/traductions.h"

using namespace velimo;

class EcransTest : public QObject {
    Q_OBJECT

    int largeur_ = 1920, hauteur_ = 1080;
    std::unique_ptr<test::RepertoireTemporaire> dir_;
    std::unique_ptr<test::PlateformeTest> pf_;
    std::unique_ptr<FenetrePrincipale> fenetre_;

    // A press, a move and a release at logical positions of the picture.
    void trait(QWidget* vue, QPointF a, QPointF b) {
        auto envoie = [vue](QEvent::Type t, QPointF p, Qt::MouseButtons boutons) {
            QMouseEvent e(t, p, vue->mapToGlobal(p), Qt::LeftButton, boutons, Qt::NoModifier);
            QApplication::sendEvent(vue, &e);
        };
        envoie(QEvent::MouseButtonPress, a, Qt::LeftButton);
        envoie(QEvent::MouseMove, b, Qt::LeftButton);
        envoie(QEvent::MouseButtonRelease, b, Qt::NoButton);
    }

private slots:
    void initTestCase() {
        if (const char* e = std::getenv("VELIMO_ECRAN"))
            QVERIFY(std::sscanf(e, "%dx%d", &largeur_, &hauteur_) == 2);
        charge_traductions_qt(*qApp);
        dir_ = std::make_unique<test::RepertoireTemporaire>();
        pf_ = std::make_unique<test::PlateformeTest>(largeur_, hauteur_, dir_->chemin());
        fenetre_ = std::make_unique<FenetrePrincipale>(*pf_);
        fenetre_->demarre();
        qInfo("screen %dx%d device pixels, scale %.2f: %dx%d logical", largeur_, hauteur_,
              fenetre_->devicePixelRatioF(), fenetre_->width(), fenetre_->height());
    }
    void cleanupTestCase() { fenetre_.reset(); }

    void toutLePanneauEstSurLEcran() {
        Editeur& e = fenetre_->editeur();
        const QRect ecran(0, 0, pf_->screen_logical_width(), pf_->screen_logical_height());
        QCOMPARE(fenetre_->size(), ecran.size());
        for (Controle* c : e.controles.panneau_outils.enfants) {
            QWidget* w = fenetre_->widget(*c);
            if (!w->isVisible()) continue;  // the hidden trace labels
            const QRect g(w->mapTo(fenetre_.get(), QPoint(0, 0)), w->size());
            QVERIFY2(
                ecran.contains(g),
                qPrintable(
                    QString::fromStdString(c->nom()) + " " +
                    QString("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
            // Legible: no caption below 8 pixels.
            QVERIFY2(w->font().pixelSize() >= 8, c->nom().c_str());
        }
        // The help panel, centred and whole.
        e.bascule_aide();
        QWidget* aide = fenetre_->panneau_aide();
        QVERIFY(ecran.contains(aide->geometry()));
        QVERIFY(std::abs(aide->geometry().center().x() - ecran.center().x()) <= 1);
        e.ferme_aide();
    }

    void unTraitDEpaisseurUnFaitUnPixelDeLEcran() {
        Editeur& e = fenetre_->editeur();
        const qreal r = fenetre_->devicePixelRatioF();
        QCOMPARE(e.image.width(), largeur_);
        QCOMPARE(e.image.height(), hauteur_);
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
        e.controles.champ_epaisseur.set_texte("1");
        e.couleurs.crayon = couleurs::blanc;
        QWidget* vue = fenetre_->vue_image();
        // Logical positions that are device pixels' corners.
        const QPointF a(100, 60), b(220, 60);
        trait(vue, a, b);
        const int x0 = qRound(a.x() * r), x1 = qRound(b.x() * r), y = qRound(a.y() * r);
        for (int x = x0; x < x1; ++x) {
            QCOMPARE(e.image.pixel(x, y), couleurs::blanc);
            QCOMPARE(e.image.pixel(x, y - 1), couleurs::noir);
            QCOMPARE(e.image.pixel(x, y + 1), couleurs::noir);
        }
        QCOMPARE(e.image.pixel(x1, y), couleurs::noir);  // a thin line leaves its end out
        // On screen, one to one: the grab of the picture at the device's resolution.
        QCoreApplication::processEvents();
        const QImage vu = vue->grab().toImage();
        QCOMPARE(vu.size(), QSize(largeur_, hauteur_));
        QCOMPARE(QColor(vu.pixel(x0 + 3, y)), QColor(Qt::white));
        QCOMPARE(QColor(vu.pixel(x0 + 3, y + 1)), QColor(Qt::black));
        // The history picture has the device size, once the writer is done.
        e.historique.attend();
        const std::string bmp = test::contenu(dir_->fichier("~100.bmp"));
        QVERIFY(bmp.size() > 26);
        auto mot = [&](std::size_t i) {
            return int(std::uint8_t(bmp[i])) | int(std::uint8_t(bmp[i + 1])) << 8 |
                   int(std::uint8_t(bmp[i + 2])) << 16 | int(std::uint8_t(bmp[i + 3])) << 24;
        };
        QCOMPARE(mot(18), largeur_);
        QCOMPARE(mot(22), hauteur_);
    }

    void lesDeplacementsDuPointeurSontEnPixelsDeLEcran() {
        Editeur& e = fenetre_->editeur();
        e.controles.bouton_nouveau_noir.clic();
        QCOMPARE(pf_->pointeur, (Point{largeur_ / 2, hauteur_ / 2}));
        QCOMPARE(e.rendu.centre, (Point{largeur_ / 2, hauteur_ / 2}));
    }
};

QTEST_MAIN(EcransTest)
#include "ecrans_test.moc"
