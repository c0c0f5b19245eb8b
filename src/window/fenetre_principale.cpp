// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fenetre_principale.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <exception>
#include <thread>

#include "engine/erreur.h"
#include "panel/clavier.h"
#include "window/icone.h"
#include "window/touches.h"

namespace velimo {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

BoutonSouris bouton_souris(Qt::MouseButton b) {
    return b == Qt::RightButton    ? BoutonSouris::droit
           : b == Qt::MiddleButton ? BoutonSouris::milieu
                                   : BoutonSouris::gauche;
}

void colore_fond(QWidget* w, Couleur c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, couleur_qt(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
}  // namespace

FenetrePrincipale::FenetrePrincipale(PlateformeQt& plateforme)
    : QWidget(nullptr), plateforme_(plateforme), editeur_(plateforme) {
    plateforme_.attache(this);
    setObjectName("fenetre_principale");
    setWindowTitle("Velimo");
    setWindowIcon(icone_velimo());
    colore_fond(this, couleurs::olive);
    // The screen the program is started on: the one under the pointer.
    QScreen* ecran = QGuiApplication::screenAt(QCursor::pos());
    setScreen(ecran ? ecran : QGuiApplication::primaryScreen());
    construit();
    depuis_.start();
    dernier_repeint_.start();
    qApp->installEventFilter(this);
}

FenetrePrincipale::~FenetrePrincipale() {
    // The children go before the window's connections do: focus changes then must not
    // reach a window being destroyed.
    disconnect(focus_);
    qApp->removeEventFilter(this);
    plateforme_.attache(nullptr);
}

void FenetrePrincipale::construit() {
    // Stacking order, bottom to top: the picture area, the tool panel, the help panel.
    zone_image_ = new QWidget(this);
    zone_image_->setObjectName("zone_image");
    colore_fond(zone_image_, couleurs::argent);
    image_ = new VueImage(editeur_.image, zone_image_);
    image_->setObjectName("vue_image");
    // The picture's pointer events go to the window's own handlers, in picture pixels.
    connect(image_, &VueImage::souris_enfoncee, this,
            [this](Qt::MouseButton b, QPoint p) { souris_enfoncee(b, p); });
    connect(image_, &VueImage::souris_deplacee, this,
            [this](QPoint p, Qt::MouseButtons b) { souris_deplacee(p, b); });
    connect(image_, &VueImage::souris_relachee, this,
            [this](Qt::MouseButton b, QPoint p) { souris_relachee(b, p); });

    panneau_ = new VuePanneauOutils(this);
    panneau_->setObjectName("panneau_outils");
    connect(panneau_, &VuePanneauOutils::deplacement, this, [this](QPoint p) {
        execute([this, p] { editeur_.controles.panneau_outils.au_survol(p.x(), p.y()); });
    });
    connect(panneau_, &VuePanneauOutils::enfoncement, this, [this](Qt::MouseButton b, QPoint) {
        execute([this, b] { editeur_.controles.panneau_outils.a_l_appui(bouton_souris(b)); });
    });
    lie(editeur_.controles.panneau_outils, panneau_);
    for (Controle* c : editeur_.controles.panneau_outils.enfants) {
        QWidget* w = cree(*c, panneau_);
        libelles_conception_[c] = q(c->libelle());
        ajuste_police(*c, w, libelles_conception_[c]);
        lie(*c, w);
    }

    // Tab order of the tool panel's controls.
    std::vector<Controle*> ordre(editeur_.controles.panneau_outils.enfants);
    ordre.erase(std::remove_if(ordre.begin(), ordre.end(),
                               [](Controle* c) { return c->ordre_tabulation < 0; }),
                ordre.end());
    std::stable_sort(ordre.begin(), ordre.end(), [](Controle* a, Controle* b) {
        return a->ordre_tabulation < b->ordre_tabulation;
    });
    for (std::size_t i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(widget(*ordre[i - 1]), widget(*ordre[i]));

    // The draw or paint choice's enter event: the focus comes into the group from outside.
    auto* peindre = qobject_cast<VueOptions*>(widget(editeur_.controles.choix_dessin_peinture));
    focus_ = connect(qApp, &QApplication::focusChanged, this,
                     [this, peindre](QWidget* avant, QWidget* apres) {
                         if (!balayage_ && peindre->contient(apres) && !peindre->contient(avant))
                             execute([this] { editeur_.controles.choix_dessin_peinture.entre(); });
                     });

    aide_ = new VuePanneauAide(this);
    aide_->setObjectName("panneau_aide");
    lie(editeur_.controles.panneau_aide, aide_);
    for (Controle* c : editeur_.controles.panneau_aide.enfants) lie(*c, cree(*c, aide_));
    connect(aide_, &VuePanneauAide::ferme, this,
            [this] { execute([this] { editeur_.ferme_aide(); }); });

    met_a_jour_bulles();
    synchronise();

    // The two timers run from the start; a change of interval restarts the countdown.
    for (auto [modele, minuterie] :
         {std::pair{&editeur_.controles.minuterie_lente, &minuterie_lente_},
          std::pair{&editeur_.controles.minuterie_rapide, &minuterie_rapide_}}) {
        minuterie->setTimerType(Qt::PreciseTimer);
        modele->observe([modele, minuterie] { minuterie->start(modele->intervalle()); });
        connect(minuterie, &QTimer::timeout, this,
                [this, modele] { execute([modele] { modele->tic(); }); });
        minuterie->start(modele->intervalle());
    }
}

QWidget* FenetrePrincipale::cree(Controle& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.genre()) {
        case Genre::bouton: {
            auto& p = static_cast<Bouton&>(c);
            auto* b = new VueBouton(p, parent);
            connect(b, &VueBouton::clic, this, [this, &p] { execute([&p] { p.clic(); }); });
            w = b;
            break;
        }
        case Genre::etiquette: {
            auto* l = new VueEtiquette(parent);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, couleur_qt(c.police.couleur));
            l->setPalette(pal);
            w = l;
            break;
        }
        case Genre::champ: {
            auto& e = static_cast<Champ&>(c);
            auto* l = new QLineEdit(parent);
            l->setReadOnly(e.lecture_seule);
            l->setFrame(e.bordure);
            QPalette pal = l->palette();
            pal.setColor(QPalette::Text, couleur_qt(c.police.couleur));
            pal.setColor(QPalette::Base, couleur_qt(c.couleur()));
            l->setPalette(pal);
            connect(l, &QLineEdit::textEdited, this, [this, &e](const QString& t) {
                execute([&e, t] { e.set_texte(t.toStdString()); });
            });
            w = l;
            break;
        }
        case Genre::fleches: {
            auto& u = static_cast<Fleches&>(c);
            auto* f = new VueFleches(parent);
            connect(f, &VueFleches::pas, this,
                    [this, &u](int d) { execute([&u, d] { u.pas(d); }); });
            w = f;
            break;
        }
        case Genre::options: {
            auto& g = static_cast<GroupeOptions&>(c);
            auto* r = new VueOptions(g, parent);
            connect(r, &VueOptions::choisi, this, [this, &g, r](int i) {
                execute([&g, i] { g.set_index(i); });
                r->montre_selection();
            });
            w = r;
            break;
        }
        case Genre::case_a_cocher: {
            auto& k = static_cast<CaseACocher&>(c);
            auto* b = new QCheckBox(q(c.libelle()), parent);
            b->setStyle(style_indicateurs());
            QPalette pal = b->palette();
            pal.setColor(QPalette::WindowText, couleur_qt(c.police.couleur));
            b->setPalette(pal);
            connect(b, &QCheckBox::clicked, this, [this, &k, b](bool coche) {
                execute([&k, coche] { k.set_cochee(coche); });
                b->setChecked(k.cochee());
            });
            w = b;
            break;
        }
        case Genre::liste: {
            auto& cb = static_cast<ListeDeroulante&>(c);
            auto* b = new QComboBox(parent);
            for (const auto& ligne : cb.lignes) b->addItem(q(ligne));
            b->setMaxVisibleItems(cb.lignes_visibles);
            b->setEditable(false);
            connect(b, &QComboBox::activated, this, [this, &cb](int i) {
                execute([&cb, i] {
                    if (i == cb.index()) return;
                    cb.set_index(i);
                    cb.clic();
                });
            });
            w = b;
            break;
        }
        case Genre::zone_texte: {
            auto& m = static_cast<ZoneTexte&>(c);
            auto* t = new QPlainTextEdit(parent);
            QStringList lignes;
            for (const auto& l : m.lignes) lignes << q(l);
            t->setPlainText(lignes.join('\n'));
            t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w = t;
            break;
        }
        case Genre::panneau:
            return nullptr;  // the two panels are made by the window itself
        case Genre::bouton_plat: {
            auto* b = new QToolButton(parent);
            b->setText(q(c.libelle()));
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, &c] { execute([&c] { c.clic(); }); });
            w = b;
            break;
        }
    }
    w->setObjectName(q(c.nom()));
    w->setFont(police_qt(c.police));
    return w;
}

void FenetrePrincipale::lie(Controle& c, QWidget* w) {
    widgets_[&c] = w;
    c.observe([this, &c, w](bool immediat) {
        montre(c, w);
        if (immediat) w->repaint();
    });
    montre(c, w);
}

// Shows a model's present state on its widget.
void FenetrePrincipale::montre(Controle& c, QWidget* w) {
    if (&c == &editeur_.controles.panneau_aide) {
        colore_fond(aide_, c.couleur());
        if (!aide_->flottant() && !aide_->deplace())
            aide_->setGeometry(c.left(), c.top(), c.width(), c.height());
        aide_->montre(c.visible());
        return;
    }
    if (&c == &editeur_.controles.panneau_outils) {
        colore_fond(panneau_, c.couleur());
        panneau_->setGeometry(c.left(), c.top(), c.width(), c.height());
        panneau_->setVisible(c.visible());
        met_a_jour_bulles();
        synchronise();
        return;
    }
    switch (c.genre()) {
        case Genre::etiquette: {
            auto* l = static_cast<QLabel*>(w);
            l->setText(q(c.libelle()));
            l->adjustSize();
            l->move(c.left(), c.top());
            break;
        }
        case Genre::champ: {
            auto* l = static_cast<QLineEdit*>(w);
            const QString t = q(static_cast<Champ&>(c).texte());
            if (l->text() != t) l->setText(t);
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        case Genre::options:
            static_cast<VueOptions*>(w)->setTitle(q(c.libelle()));
            static_cast<VueOptions*>(w)->montre_selection();
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        case Genre::case_a_cocher: {
            auto* b = static_cast<QCheckBox*>(w);
            QSignalBlocker bloque(b);
            b->setText(q(c.libelle()));
            b->setChecked(static_cast<CaseACocher&>(c).cochee());
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            limite_indicateur(b, std::min(c.height(), taille_indicateur(b->font())));
            break;
        }
        case Genre::liste: {
            auto* b = static_cast<QComboBox*>(w);
            QSignalBlocker bloque(b);
            b->setCurrentIndex(static_cast<ListeDeroulante&>(c).index());
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        default:
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            w->update();
            break;
    }
    w->setVisible(c.visible());
}

void FenetrePrincipale::met_a_jour_bulles() {
    const bool panneau = editeur_.controles.panneau_outils.bulle_active();
    panneau_->setToolTip(panneau ? q(editeur_.controles.panneau_outils.bulle) : QString());
    for (Controle* c : editeur_.controles.panneau_outils.enfants) {
        QWidget* w = widget(*c);
        if (!w) continue;
        const bool montre =
            !c->bulle.empty() && (c->bulle_active() || (c->bulle_suit_panneau && panneau));
        w->setToolTip(montre ? q(c->bulle) : QString());
    }
}

QWidget* FenetrePrincipale::widget(const Controle& c) const {
    const auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

void FenetrePrincipale::execute(const std::function<void()>& f) {
    ++profondeur_;
    try {
        f();
    } catch (const Erreur& e) {
        plateforme_.erreur(e.texte());
    } catch (const std::bad_alloc&) {
        plateforme_.erreur("Mémoire insuffisante");
    } catch (const std::exception& e) {
        plateforme_.erreur(e.what());
    }
    --profondeur_;
    synchronise();
    // What waited during a sweep comes now, in its order, before any later input.
    if (profondeur_ == 0 && !reserve_.empty()) {
        auto attente = std::move(reserve_);
        reserve_.clear();
        for (auto& [cible, evenement] : attente)
            if (cible) QCoreApplication::postEvent(cible, evenement.release());
    }
}

void FenetrePrincipale::synchronise() {
    if (!zone_image_) return;
    const QRect zone(0, 0, editeur_.controles.largeur_zone_image(),
                     editeur_.controles.hauteur_zone_image());
    if (zone_image_->geometry() != zone) zone_image_->setGeometry(zone);
    // The picture is in device pixels; the widget showing it in logical ones.
    Picture& p = editeur_.image;
    const qreal r = devicePixelRatioF();
    const QSize taille(qCeil(p.width() / r), qCeil(p.height() / r));
    const std::vector<Rect> zones = p.take_dirty_tiles();
    if (image_->size() != taille) {
        image_->setGeometry(0, 0, taille.width(), taille.height());
        image_->update();
    } else if (!zones.empty()) {
        // Only the tiles touched: a rosette's ring leaves its middle alone. At a scale of 1
        // the tiles come sorted in bands, as a region holds its rectangles.
        std::vector<QRect> rectangles;
        rectangles.reserve(zones.size());
        for (const Rect& d : zones) {
            const QPoint coin(qFloor(d.left / r), qFloor(d.top / r));
            const QPoint fin(qCeil(d.right / r), qCeil(d.bottom / r));
            rectangles.emplace_back(coin, fin - QPoint(1, 1));
        }
        QRegion region;
        if (r == 1) {
            region.setRects(rectangles.data(), static_cast<int>(rectangles.size()));
        } else {
            for (const QRect& z : rectangles) region += z;
        }
        image_->update(region);
    }
    image_->montre_marque(editeur_.marque_centre());
}

void FenetrePrincipale::demarre() {
    execute([this] { editeur_.demarre(); });
    applique_polices();
    plateforme_.montre_fenetre(*this);
    activateWindow();
    // The screen changes under the window: its size, orientation or scale, or the screen
    // itself (unplugged). The window follows it.
    auto suit = [this] { QTimer::singleShot(0, this, [this] { suit_ecran(); }); };
    if (QWindow* w = windowHandle()) connect(w, &QWindow::screenChanged, this, suit);
    connect(qApp, &QGuiApplication::screenAdded, this, suit);
    connect(qApp, &QGuiApplication::screenRemoved, this, suit);
    suit_ecran();
    execute([this] { editeur_.a_l_activation(); });
}

// The tool panel laid out for a screen (at start-up, or for a new one): its fonts follow.
void FenetrePrincipale::applique_polices() {
    ratio_polices_ = devicePixelRatioF();
    for (Controle* c : editeur_.controles.panneau_outils.enfants) {
        QWidget* w = widget(*c);
        w->setFont(police_qt(c->police));
        ajuste_police(*c, w, libelles_conception_[c]);
        montre(*c, w);
    }
}

void FenetrePrincipale::plein_ecran() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(geometrie_ecran());
}

// The screen the window is on, as the platform gives it.
QRect FenetrePrincipale::geometrie_ecran() const {
    const QScreen* s = screen();
    return QRect(s ? s->geometry().topLeft() : QPoint(),
                 QSize(plateforme_.screen_logical_width(), plateforme_.screen_logical_height()));
}

void FenetrePrincipale::suit_ecran() {
    QScreen* s = screen();
    if (!s) return;
    if (s != ecran_) {
        if (ecran_) disconnect(ecran_, nullptr, this, nullptr);
        ecran_ = s;
        auto suit = [this] { QTimer::singleShot(0, this, [this] { suit_ecran(); }); };
        connect(s, &QScreen::geometryChanged, this, suit);
        connect(s, &QScreen::logicalDotsPerInchChanged, this, suit);
        connect(s, &QScreen::physicalDotsPerInchChanged, this, suit);
        connect(s, &QScreen::primaryOrientationChanged, this, suit);
    }
    // Covering the screen, with or without a window manager (a Wayland compositor sizes a
    // full-screen window itself).
    const QRect g = geometrie_ecran();
    if (!PlateformeQt::wayland() && geometry() != g) setGeometry(g);
    dimensionne();
}

// The picture takes the window's size in device pixels: covering its screen, the screen's
// own device pixels.
void FenetrePrincipale::dimensionne() {
    const QSize s = size();
    const qreal r = devicePixelRatioF();
    QSize pixels(qRound(s.width() * r), qRound(s.height() * r));
    if (s == QSize(plateforme_.screen_logical_width(), plateforme_.screen_logical_height()))
        pixels = QSize(plateforme_.screen_width(), plateforme_.screen_height());
    const int largeur = editeur_.controles.largeur_client();
    execute(
        [&] { editeur_.redimensionne(s.width(), s.height(), pixels.width(), pixels.height()); });
    // A new layout, or a new scale (the fonts' floor is in device pixels): the fonts follow.
    if (editeur_.controles.largeur_client() != largeur || r != ratio_polices_) applique_polices();
}

void FenetrePrincipale::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    dimensionne();
}

void FenetrePrincipale::confirme_fermeture() {
    fermeture_confirmee_ = true;
    if (aide_) aide_->permet_fermeture();
}

// Closed from the window manager (Alt+F4, a close button): the question Escape asks; on yes the
// settings are written and the event loop ends.
void FenetrePrincipale::closeEvent(QCloseEvent* e) {
    // The end of the event loop closes the windows too: the question was asked then.
    if (fermeture_confirmee_) {
        e->accept();
        return;
    }
    e->ignore();
    execute([this] { editeur_.demande_quitter(); });
}

void FenetrePrincipale::souris_enfoncee(Qt::MouseButton b, QPoint p) {
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    execute([&] { editeur_.a_l_appui(bouton_souris(b), p.x(), p.y()); });
}

void FenetrePrincipale::souris_deplacee(QPoint p, Qt::MouseButtons boutons) {
    const bool tenu = boutons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    execute([&] { editeur_.au_deplacement(p.x(), p.y(), tenu); });
}

void FenetrePrincipale::souris_relachee(Qt::MouseButton b, QPoint p) {
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    execute([&] { editeur_.au_relachement(bouton_souris(b), p.x(), p.y()); });
}

void FenetrePrincipale::mousePressEvent(QMouseEvent* e) {
    souris_enfoncee(e->button(), pixel_sous(e->position(), devicePixelRatioF()));
}

void FenetrePrincipale::mouseMoveEvent(QMouseEvent* e) {
    souris_deplacee(pixel_sous(e->position(), devicePixelRatioF()), e->buttons());
}

void FenetrePrincipale::mouseReleaseEvent(QMouseEvent* e) {
    souris_relachee(e->button(), pixel_sous(e->position(), devicePixelRatioF()));
}

void FenetrePrincipale::donne_focus(Controle& c) {
    if (QWidget* w = widget(c)) w->setFocus(Qt::OtherFocusReason);
}

void FenetrePrincipale::repeindre_image() {
    synchronise();
    image_->repaint();
}

bool FenetrePrincipale::sans_bulle(const QWidget* w) const {
    if (!w || w == panneau_ || !panneau_->isAncestorOf(w)) return false;
    // The control under the pointer: the panel's child that holds the widget.
    while (w->parentWidget() != panneau_) w = w->parentWidget();
    return w->toolTip().isEmpty();
}

bool FenetrePrincipale::est_a_nous(const QWidget* w) const {
    if (!w) return false;
    const QWidget* fenetre = w->window();
    return fenetre == this || (aide_ && aide_->cadre() && fenetre == aide_->cadre());
}

void FenetrePrincipale::traite_arret() {
    if (dernier_repeint_.elapsed() >= 100) {
        synchronise();
        dernier_repeint_.restart();
    }
    balayage_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    balayage_ = false;
}

void FenetrePrincipale::run_aside(const std::function<void()>& work) {
    QEventLoop boucle;
    std::exception_ptr erreur;
    synchronise();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    a_part_ = true;
    std::thread fil([&] {
        try {
            work();
        } catch (...) {
            erreur = std::current_exception();
        }
        QMetaObject::invokeMethod(&boucle, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Left when the work is done, or early when the whole program ends: the work's own
    // variables live on this stack, so it is waited for either way.
    boucle.exec();
    fil.join();
    a_part_ = false;
    QGuiApplication::restoreOverrideCursor();
    if (erreur) std::rethrow_exception(erreur);
}

void FenetrePrincipale::vide_clavier() {
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    // Keys still in the window system's queue were pressed before now: they are dropped
    // as they come.
    coupure_ = horodatage_ + static_cast<unsigned long>(depuis_.elapsed());
}

bool FenetrePrincipale::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    QWidget* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
    const bool clavier =
        t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
    if (balayage_ || a_part_) {
        if ((o == &minuterie_lente_ || o == &minuterie_rapide_) && t == QEvent::Timer) return true;
        const bool attend =
            e->isInputEvent() || t == QEvent::Close || (t == QEvent::Resize && o == this);
        if (est_a_nous(w) && attend) {
            if (clavier) return true;
            const QWidget* stop = widget(editeur_.controles.bouton_arret);
            const bool vers_stop =
                balayage_ && w == stop &&
                (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease);
            if (!vers_stop) {
                reserve_.emplace_back(o, std::unique_ptr<QEvent>(e->clone()));
                return true;
            }
        }
    }
    if (!est_a_nous(w)) return false;
    if (t == QEvent::ToolTip && sans_bulle(w)) {
        // Qt would pass the request on to the tool panel, which would show its own hint.
        QToolTip::hideText();
        return true;
    }
    if (clavier && coupure_) {
        const auto& k = *static_cast<QKeyEvent*>(e);
        if (k.timestamp() != 0) {
            // Server times are milliseconds on 32 bits, which wrap around every 49 days:
            // compared by their difference. Keys come in order: once one is later, all are.
            const auto apres = static_cast<std::int32_t>(static_cast<std::uint32_t>(k.timestamp()) -
                                                         static_cast<std::uint32_t>(*coupure_));
            if (apres <= 0) return true;
            coupure_.reset();
        }
    }
    if (e->isInputEvent()) {
        horodatage_ = static_cast<QInputEvent*>(e)->timestamp();
        depuis_.restart();
    }
    const bool souris = t == QEvent::MouseMove || t == QEvent::MouseButtonPress ||
                        t == QEvent::MouseButtonRelease || t == QEvent::Enter;
    if (souris && w->window() == this) {
        // The pointer as the window last saw it, in device pixels: the position the program
        // reads, on every platform (Wayland tells a client no other).
        const QPointF p = t == QEvent::Enter ? static_cast<QEnterEvent*>(e)->scenePosition()
                                             : static_cast<QMouseEvent*>(e)->scenePosition();
        plateforme_.pointeur_vu(pixel_sous(p, devicePixelRatioF()));
        // The bottom edge of the screen brings back a tool panel that slid out of sight.
        if (t == QEvent::MouseMove && p.y() >= height() - 1)
            execute([this] { editeur_.pointeur_en_bas(); });
        // A click on the window brings the keyboard back from a floating help panel.
        if (t == QEvent::MouseButtonPress && !isActiveWindow()) activateWindow();
    }
    // Key preview: the window sees the key once, where it is first delivered, not again as
    // the key goes up to the parents of a control that ignored it.
    if (t == QEvent::KeyPress) {
        auto& k = *static_cast<QKeyEvent*>(e);
        const bool remonte = e == derniere_touche_.evenement && derniere_touche_.receveur &&
                             w->isAncestorOf(derniere_touche_.receveur) &&
                             k.key() == derniere_touche_.key &&
                             k.timestamp() == derniere_touche_.horodatage;
        if (remonte) return false;
        derniere_touche_ = {e, w, k.key(), k.timestamp()};
        return touche(k, w);
    }
    return false;
}

const Controle* FenetrePrincipale::controle_de(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        for (const auto& [c, widget] : widgets_)
            if (widget == w) return c;
    return nullptr;
}

bool FenetrePrincipale::touche(QKeyEvent& k, QWidget* receveur) {
    const std::uint16_t code = code_touche(k);
    // A field the user types into keeps its keys; Escape, Return and the F-keys still run
    // their commands.
    const Controle* c = controle_de(receveur);
    const bool saisie = c && editeur_.prend_la_saisie(*c);
    if (!saisie || Clavier::commande_en_saisie(code))
        execute([&] { editeur_.touche_enfoncee(code, modificateurs_touche(k), k.isAutoRepeat()); });
    // Up and Down step the arrows of the number field that has the focus.
    if (code == touches::haut || code == touches::bas) {
        for (const ControlesPanneau::Nombre& n : editeur_.controles.nombres()) {
            if (widget(n.champ) != receveur) continue;
            execute([&n, code] { n.fleches.pas(code == touches::haut ? +1 : -1); });
            return true;
        }
    }
    const int c1252 = caractere_1252(k.text());
    if (c1252 < 0) return false;
    char ch = static_cast<char>(c1252);
    if (!saisie || Clavier::commande_en_saisie(code)) {
        execute([&] { editeur_.caractere_tape(ch); });
        if (ch == 0) return true;  // swallowed: the control receives nothing
    }
    for (const ControlesPanneau::Nombre& n : editeur_.controles.nombres()) {
        if (widget(n.champ) != receveur || !n.champ.au_caractere) continue;
        execute([&] { n.champ.au_caractere(ch); });
        if (ch == 0) return true;
    }
    return false;
}

}  // namespace velimo
