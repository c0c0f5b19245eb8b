// SPDX-License-Identifier: GPL-3.0-or-later
// The window on one screen, given as VELIMO_ECRAN (device pixels, "1920x1080") and Qt's scale
// (QT_SCALE_FACTOR): ctest runs it on small screens and at desktop scales.
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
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

    static int indicateur(QWidget* w, QStyle::PixelMetric m) {
        return w->style()->pixelMetric(m, nullptr, w);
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
            // Legible: no caption below 8 device pixels.
            QVERIFY2(w->font().pixelSize() * fenetre_->devicePixelRatioF() >= 8, c->nom().c_str());
        }
        // The help panel, centred and whole.
        e.bascule_aide();
        QWidget* aide = fenetre_->panneau_aide();
        QVERIFY(ecran.contains(aide->geometry()));
        QVERIFY(std::abs(aide->geometry().center().x() - ecran.center().x()) <= 1);
        e.ferme_aide();
    }

    void chaqueLibelleTientDansSaCase() {
        Editeur& e = fenetre_->editeur();
        const ControlesPanneau design;  // the captions as designed
        const auto& enfants = e.controles.panneau_outils.enfants;
        for (std::size_t i = 0; i < enfants.size(); ++i) {
            const Controle& c = *enfants[i];
            QWidget* w = fenetre_->widget(c);
            const QString libelle =
                QString::fromStdString(design.panneau_outils.enfants[i]->libelle());
            const int depasse = debordement(c, w, libelle);
            QVERIFY2(depasse <= 0, qPrintable(QString::fromStdString(c.nom()) + " \"" + libelle +
                                              "\" by " + QString::number(depasse)));
        }
    }

    void chaqueOptionEstSousLaLigneDeSonCadre() {
        Editeur& e = fenetre_->editeur();
        for (Controle* c : e.controles.panneau_outils.enfants) {
            if (c->genre() == Genre::case_a_cocher) {
                auto* b = static_cast<QCheckBox*>(fenetre_->widget(*c));
                QVERIFY2(indicateur(b, QStyle::PM_IndicatorHeight) <= b->height(),
                         c->nom().c_str());
            }
            if (c->genre() != Genre::options) continue;
            auto* g = static_cast<VueOptions*>(fenetre_->widget(*c));
            // The frame and its caption as they are painted, without the options.
            const qreal r = g->devicePixelRatioF();
            QImage cadre((QSizeF(g->size()) * r).toSize(), QImage::Format_ARGB32_Premultiplied);
            cadre.setDevicePixelRatio(r);
            cadre.fill(Qt::transparent);
            g->render(&cadre, QPoint(), QRegion(), QWidget::RenderFlags());
            auto peint = [&](int x, int y) { return qAlpha(cadre.pixel(x, y)) != 0; };
            // The top line: the first row painted at the frame's right edge, beyond any
            // caption; the caption: the lowest row painted in the upper half to its left.
            const int droite = int((g->width() - 2) * r);
            int ligne = 0;
            while (ligne < cadre.height() && !peint(droite, ligne)) ++ligne;
            QVERIFY2(ligne < cadre.height() / 2, c->nom().c_str());
            int legende = -1;
            for (int y = 0; y < cadre.height() / 2; ++y)
                for (int x = int(4 * r); x < droite - int(4 * r); ++x)
                    if (peint(x, y) && y != ligne && y != ligne + 1) legende = y;
            const auto& options = static_cast<const GroupeOptions*>(c)->options;
            for (int i = 0; i < static_cast<int>(options.size()); ++i) {
                QRadioButton* b = g->bouton(i);
                const QByteArray quoi = QByteArray::fromStdString(c->nom() + " " + options[i]);
                const QRect o = b->geometry();
                QVERIFY2(o.top() * r > ligne + 1 && o.top() * r > legende, quoi);
                QVERIFY2(o.bottom() < g->height() - 2 && o.left() > 1 && o.right() < g->width() - 3,
                         quoi);
                // The indicator and the text within the option's row.
                QVERIFY2(indicateur(b, QStyle::PM_ExclusiveIndicatorHeight) <= o.height(), quoi);
                QVERIFY2(QFontMetrics(b->font()).height() <= o.height(), quoi);
            }
        }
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
        // On screen, one to one: the grab of the picture at the device's resolution (at a
        // fractional scale the widget's whole logical pixels may reach one device pixel
        // beyond the screen).
        QCoreApplication::processEvents();
        const QImage vu = vue->grab().toImage();
        QVERIFY(vu.width() >= largeur_ && vu.width() <= largeur_ + 1);
        QVERIFY(vu.height() >= hauteur_ && vu.height() <= hauteur_ + 1);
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
