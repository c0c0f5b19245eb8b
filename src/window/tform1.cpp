/*
 * Builds the main window's widgets from the models held by editeur_ and keeps the two in step.
 * Input arrives through widget signals, the mouse handlers or the application-wide eventFilter,
 * and is passed to the editor inside execute, which turns exceptions into error boxes and then
 * calls synchronise to refresh the picture. Changes travel back through the observers set by lie,
 * which call montre. During long work traite_arret processes events with balayage_ set;
 * eventFilter then puts most of the window's input in reserve_, and the outermost execute posts it
 * again. The constructor must have run before demarre, which creates the editor's state, shows the
 * window and activates it.
 */
#include "window/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "engine/erreur.h"
#include "window/icone.h"
#include "window/touches.h"

namespace velimo {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Any other button comes out as the left one, so a caller that must ignore extra buttons has to
// filter them first, as souris_enfoncee does.
int bouton_souris(Qt::MouseButton b) {
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// A child widget does not paint its Window colour by itself; without the automatic fill the
// palette change would not show.
void colore_fond(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, couleur_qt(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
}  // namespace

TForm1::TForm1(PlateformeQt& plateforme)
    : QWidget(nullptr), plateforme_(plateforme), editeur_(plateforme) {
    plateforme_.attache(this);
    setObjectName("Form1");
    setWindowTitle("Velimo");
    setWindowIcon(icone_velimo());
    colore_fond(this, clOlive);
    construit();
    // Both clocks must be running before traite_arret and vide_clavier read the time elapsed on
    // them.
    depuis_.start();
    dernier_repeint_.start();
    // Installed on the application, the filter sees the events of every widget, dialogs included;
    // est_a_nous picks out the window's own. It comes last, once the widgets it looks up exist.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    // The children go before the window's connections do: focus changes then must not
    // reach a window being destroyed.
    disconnect(focus_);
    // QWidget's destructor deletes the children after this class's members are gone, and that
    // sends events: the filter must be off by then, as it reads those members.
    qApp->removeEventFilter(this);
    plateforme_.attache(nullptr);
}

// The order matters: the picture area comes before Panel1, because showing Panel1 calls
// synchronise, and the widgets come before the tab order and the focus hook that look them up.
void TForm1::construit() {
    // Stacking order, bottom to top: the picture area, the tool panel, the help panel.
    scrollbox_ = new QWidget(this);
    scrollbox_->setObjectName("ScrollBox1");
    colore_fond(scrollbox_, clSilver);
    image_ = new VueImage(editeur_.image, scrollbox_);
    image_->setObjectName("Image1");
    // The picture's pointer events go to the window's own handlers, in picture pixels.
    connect(
        image_, &VueImage::souris_enfoncee, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { souris_enfoncee(b, m, p); });
    connect(image_, &VueImage::souris_deplacee, this,
            [this](Qt::KeyboardModifiers m, QPoint p) { souris_deplacee(m, p); });
    connect(
        image_, &VueImage::souris_relachee, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { souris_relachee(b, m, p); });

    panneau_ = new PanneauOutils(this);
    panneau_->setObjectName("Panel1");
    connect(panneau_, &PanneauOutils::deplacement, this, [this](QPoint p) {
        execute([this, p] { editeur_.Panel1.on_mouse_move(p.x(), p.y()); });
    });
    connect(panneau_, &PanneauOutils::enfoncement, this, [this](Qt::MouseButton b, QPoint p) {
        execute([this, b, p] { editeur_.Panel1.on_mouse_down(bouton_souris(b), p.x(), p.y()); });
    });
    // Shows the panel at once, and with it runs met_a_jour_bulles while its children have no
    // widgets yet; that method skips them, and is called again below when all are made.
    lie(editeur_.Panel1, panneau_);
    // Qt places a later sibling above the earlier ones, so the order of the models is also their
    // stacking order.
    for (Controle* c : editeur_.Panel1.enfants) lie(*c, cree(*c, panneau_));

    // Tab order of the tool panel's controls.
    std::vector<Controle*> ordre(editeur_.Panel1.enfants);
    // A negative tab_order keeps a control out of the chain.
    ordre.erase(
        std::remove_if(ordre.begin(), ordre.end(), [](Controle* c) { return c->tab_order < 0; }),
        ordre.end());
    // Stable, so that controls with equal numbers keep the order of the models: 2, -1, 0, 2 gives
    // the 0, then the first 2, then the second.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [](Controle* a, Controle* b) { return a->tab_order < b->tab_order; });
    // Qt builds the chain from pairs, which have to be given from first to last: each call puts
    // one widget right after another.
    for (std::size_t i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(widget(*ordre[i - 1]), widget(*ordre[i]));

    // RadioGroup_peindre_dessiner's enter event: the focus comes into the group from outside.
    auto* peindre = qobject_cast<GroupeRadio*>(widget(editeur_.RadioGroup_peindre_dessiner));
    focus_ = connect(qApp, &QApplication::focusChanged, this,
                     [this, peindre](QWidget* avant, QWidget* apres) {
                         // A move between two buttons of the group has both ends inside it and is
                         // not an entry. Focus changes during traite_arret are ignored, so that
                         // the editor is not called in the middle of its work.
                         if (!balayage_ && peindre->contient(apres) && !peindre->contient(avant))
                             execute([this] { editeur_.RadioGroup_peindre_dessiner.enter(); });
                     });

    aide_ = new PanneauAide(this);
    aide_->setObjectName("Panel8");
    lie(editeur_.Panel8, aide_);
    for (Controle* c : editeur_.Panel8.enfants) lie(*c, cree(*c, aide_));
    connect(aide_, &PanneauAide::ferme, this,
            [this] { execute([this] { editeur_.SpeedButton_exit_helpClick(); }); });

    met_a_jour_bulles();
    synchronise();

    // The two timers run from the start; a change of interval restarts the countdown.
    for (auto [modele, minuterie] :
         {std::pair{&editeur_.Timer1, &timer1_}, std::pair{&editeur_.Timer2, &timer2_}}) {
        // Qt's default timers may drift by some five percent to share wake-ups; these keep to the
        // millisecond as far as the system can.
        minuterie->setTimerType(Qt::PreciseTimer);
        // Starting a QTimer that is already running begins its countdown again with the new
        // interval.
        modele->observe([modele, minuterie] { minuterie->start(modele->interval()); });
        connect(minuterie, &QTimer::timeout, this,
                [this, modele] { execute([modele] { modele->tick(); }); });
        minuterie->start(modele->interval());
    }
}

// Makes the widget for one model and connects its signals to that model through execute. Position,
// visibility and later changes are left to montre, so the result has to be given to lie. Each case
// must set w, which is used without a test after the switch: a new kind of control needs its case
// here.
QWidget* TForm1::cree(Controle& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.genre()) {
        case Genre::Panel: {
            // The cast is not checked: genre() must agree with the model's real class, here and in
            // the cases below.
            auto& p = static_cast<Panel&>(c);
            auto* b = new PanneauBouton(p, parent);
            connect(b, &PanneauBouton::clic, this, [this, &p] { execute([&p] { p.click(); }); });
            w = b;
            break;
        }
        case Genre::Label: {
            auto* l = new Etiquette(parent);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, couleur_qt(c.police.couleur));
            l->setPalette(pal);
            w = l;
            break;
        }
        case Genre::Edit: {
            auto& e = static_cast<Edit&>(c);
            auto* l = new QLineEdit(parent);
            l->setReadOnly(e.lecture_seule);
            l->setFrame(e.bordure);
            QPalette pal = l->palette();
            pal.setColor(QPalette::Text, couleur_qt(c.police.couleur));
            pal.setColor(QPalette::Base, couleur_qt(c.colour()));
            l->setPalette(pal);
            // textEdited is sent for the user's typing only. With textChanged, the setText made by
            // montre would come back here as if it had been typed.
            connect(l, &QLineEdit::textEdited, this, [this, &e](const QString& t) {
                execute([&e, t] { e.set_text(t.toStdString()); });
            });
            w = l;
            break;
        }
        case Genre::UpDown: {
            auto& u = static_cast<UpDown&>(c);
            auto* f = new FlechesHautBas(parent);
            connect(f, &FlechesHautBas::pas, this,
                    [this, &u](int d) { execute([&u, d] { u.clic(d); }); });
            w = f;
            break;
        }
        case Genre::RadioGroup: {
            auto& g = static_cast<RadioGroup&>(c);
            auto* r = new GroupeRadio(g, parent);
            connect(r, &GroupeRadio::choisi, this, [this, &g, r](int i) {
                execute([&g, i] { g.set_item_index(i); });
                // Read back from the model in case it kept another choice: the button clicked has
                // already changed on screen, and a model that did not change may send no notice.
                r->montre_selection();
            });
            w = r;
            break;
        }
        case Genre::CheckBox: {
            auto& k = static_cast<CheckBox&>(c);
            auto* b = new QCheckBox(q(c.caption()), parent);
            QPalette pal = b->palette();
            pal.setColor(QPalette::WindowText, couleur_qt(c.police.couleur));
            b->setPalette(pal);
            // Qt has already toggled the box when clicked arrives, so it is set again to what the
            // model finally holds. setChecked does not send clicked, so this cannot loop.
            connect(b, &QCheckBox::clicked, this, [this, &k, b](bool coche) {
                execute([&k, coche] { k.set_checked(coche); });
                b->setChecked(k.checked());
            });
            w = b;
            break;
        }
        case Genre::ComboBox: {
            auto& cb = static_cast<ComboBox&>(c);
            auto* b = new QComboBox(parent);
            // The entries are copied once, here; montre afterwards changes only the current index.
            for (const auto& item : cb.items) b->addItem(q(item));
            b->setMaxVisibleItems(cb.lignes_visibles);
            b->setEditable(false);
            connect(b, &QComboBox::activated, this, [this, &cb](int i) {
                execute([&cb, i] {
                    // `activated` is also sent when the user picks the entry already shown, which
                    // is not a change. For a new entry the index is set before click(), so that
                    // the handler reads the new value.
                    if (i == cb.item_index()) return;
                    cb.set_item_index(i);
                    cb.click();
                });
            });
            w = b;
            break;
        }
        case Genre::Memo: {
            auto& m = static_cast<Memo&>(c);
            auto* t = new QPlainTextEdit(parent);
            QStringList lignes;
            // The lines are copied once, here: montre does not touch a Memo's text again.
            for (const auto& l : m.lignes) lignes << q(l);
            t->setPlainText(lignes.join('\n'));
            t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w = t;
            break;
        }
        case Genre::SpeedButton: {
            auto* b = new QToolButton(parent);
            b->setText(q(c.caption()));
            // Neither a click nor the Tab key gives it the focus, so a number field being edited
            // keeps it.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, &c] { execute([&c] { c.click(); }); });
            w = b;
            break;
        }
    }
    w->setObjectName(q(c.nom()));
    w->setFont(police_qt(c.police));
    return w;
}

// The widget is recorded before it is first shown, since montre may look widgets up again. The
// observer keeps plain references to both, so the model and the widget must live as long as it can
// be called.
void TForm1::lie(Controle& c, QWidget* w) {
    widgets_[&c] = w;
    c.observe([this, &c, w](bool immediat) {
        montre(c, w);
        // update() would wait for the event loop, which does not run while a long handler is
        // working; repaint() paints before returning.
        if (immediat) w->repaint();
    });
    montre(c, w);
}

// Shows a model's present state on its widget.
void TForm1::montre(Controle& c, QWidget* w) {
    if (&c == &editeur_.Panel8) {
        colore_fond(aide_, c.colour());
        // While the help panel floats, the model's position is not applied, so it stays where it
        // is.
        if (!aide_->flottant()) aide_->setGeometry(c.left(), c.top(), c.width(), c.height());
        aide_->montre(c.visible());
        return;
    }
    if (&c == &editeur_.Panel1) {
        colore_fond(panneau_, c.colour());
        panneau_->setGeometry(c.left(), c.top(), c.width(), c.height());
        panneau_->setVisible(c.visible());
        // Children with suit_panneau follow the panel's show_hint, so a change of the panel can
        // alter their hints too.
        met_a_jour_bulles();
        synchronise();
        return;
    }
    switch (c.genre()) {
        case Genre::Label: {
            auto* l = static_cast<QLabel*>(w);
            l->setText(q(c.caption()));
            // A label takes the size of its text; the model's width and height are not used for
            // it.
            l->adjustSize();
            l->move(c.left(), c.top());
            break;
        }
        case Genre::Edit: {
            auto* l = static_cast<QLineEdit*>(w);
            const QString t = q(static_cast<Edit&>(c).text());
            // Setting a text moves the cursor to its end and clears the undo history. While the
            // user types, the model sends the same text back, and it must not disturb them.
            if (l->text() != t) l->setText(t);
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        case Genre::RadioGroup:
            static_cast<GroupeRadio*>(w)->setTitle(q(c.caption()));
            static_cast<GroupeRadio*>(w)->montre_selection();
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        case Genre::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            // The box's signals are held while code sets it, so that a change made by the model is
            // not reported as a new one.
            QSignalBlocker bloque(b);
            b->setText(q(c.caption()));
            b->setChecked(static_cast<CheckBox&>(c).checked());
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        case Genre::ComboBox: {
            auto* b = static_cast<QComboBox*>(w);
            QSignalBlocker bloque(b);
            b->setCurrentIndex(static_cast<ComboBox&>(c).item_index());
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        default:
            // The update is needed when the geometry is the same as before: Qt would then see no
            // reason to paint the new state.
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            w->update();
            break;
    }
    w->setVisible(c.visible());
}

void TForm1::met_a_jour_bulles() {
    const bool panneau = editeur_.Panel1.show_hint();
    panneau_->setToolTip(panneau ? q(editeur_.Panel1.hint) : QString());
    for (Controle* c : editeur_.Panel1.enfants) {
        QWidget* w = widget(*c);
        if (!w) continue;
        // A control shows its hint if it asks for it itself, or if it follows the panel and the
        // panel shows hints. An empty hint is never shown, and the empty string given below
        // removes a former one.
        const bool montre = !c->hint.empty() && (c->show_hint() || (c->suit_panneau && panneau));
        w->setToolTip(montre ? q(c->hint) : QString());
    }
}

// Null for a model that lie has not tied to a widget, so callers have to test the result unless
// they know it was tied.
QWidget* TForm1::widget(const Controle& c) const {
    const auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

// The way into the editor for the window's handlers. Exceptions stop here, because they must not
// pass through Qt's event dispatch. The handler for std::exception comes last, since
// std::bad_alloc derives from it and would otherwise never reach its own. The picture is brought
// up to date even after an error, as f may have drawn part of its work.
void TForm1::execute(const std::function<void()>& f) {
    // f can process events itself, through traite_arret or a dialog, and their handlers call
    // execute again: the depth tells the outermost call from those inside it. Only the outermost
    // gives back the input set aside, or it would reach an editor still at work.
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
        // The list is emptied before anything is posted. postEvent takes ownership of the event
        // and only queues it; an event whose target has become null is freed with the local list.
        auto attente = std::move(reserve_);
        reserve_.clear();
        for (auto& [cible, evenement] : attente)
            if (cible) QCoreApplication::postEvent(cible, evenement.release());
    }
}

void TForm1::synchronise() {
    // Can be called before construit has made the picture area.
    if (!scrollbox_) return;
    const QRect zone(0, 0, editeur_.scrollbox_width(), editeur_.scrollbox_height());
    if (scrollbox_->geometry() != zone) scrollbox_->setGeometry(zone);
    Picture& p = editeur_.image;
    const QSize taille(p.width(), p.height());
    const Rect d = p.take_dirty();
    // A new size repaints the whole view, so the dirty area already taken is not needed in that
    // case.
    if (image_->size() != taille) {
        image_->setGeometry(0, 0, taille.width(), taille.height());
        image_->update();
    } else if (!d.vide()) {
        // The right and bottom edges lie outside the area: left 10 and right 30 make 20 columns,
        // 10 to 29.
        image_->update(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top));
    }
}

// The editor creates its state before the window is visible and is told of the activation after.
// Each step has its own execute, so an error in the first is shown and the start goes on.
void TForm1::demarre() {
    execute([this] { editeur_.FormCreate(); });
    plateforme_.montre_fenetre(*this);
    activateWindow();
    execute([this] { editeur_.FormActivate(); });
}

// Changing the flags hides a window that is already shown, so it has to be shown again afterwards.
void TForm1::plein_ecran() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(0, 0, plateforme_.screen_width(), plateforme_.screen_height());
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const QSize s = e->size();
    // Passed on so that the editor can lay itself out; the synchronise at the end of execute then
    // fits the picture area. A resize that comes during traite_arret is held by eventFilter and
    // gets here later.
    execute([this, s] { editeur_.set_taille_client(s.width(), s.height()); });
}

// Combines the flags bit by bit: Shift with Ctrl gives ssShift | ssCtrl. Other modifiers are left
// out.
int TForm1::modificateurs(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? ssShift : 0) | (m & Qt::AltModifier ? ssAlt : 0) |
           (m & Qt::ControlModifier ? ssCtrl : 0);
}

void TForm1::souris_enfoncee(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    // The side buttons of a mouse stop here, as bouton_souris would turn them into left clicks.
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    execute([&] { editeur_.FormMouseDown(bouton_souris(b), modificateurs(m), p.x(), p.y()); });
}

void TForm1::souris_deplacee(Qt::KeyboardModifiers m, QPoint p) {
    execute([&] { editeur_.FormMouseMove(modificateurs(m), p.x(), p.y()); });
}

void TForm1::souris_relachee(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    execute([&] { editeur_.FormMouseUp(bouton_souris(b), modificateurs(m), p.x(), p.y()); });
}

// For presses on the window itself. The picture lies at 0,0 of its area and the area at 0,0 of the
// window, so these coordinates continue the picture's own.
void TForm1::mousePressEvent(QMouseEvent* e) {
    souris_enfoncee(e->button(), e->modifiers(), e->position().toPoint());
}

void TForm1::mouseMoveEvent(QMouseEvent* e) {
    souris_deplacee(e->modifiers(), e->position().toPoint());
}

void TForm1::mouseReleaseEvent(QMouseEvent* e) {
    souris_relachee(e->button(), e->modifiers(), e->position().toPoint());
}

void TForm1::donne_focus(Controle& c) {
    if (QWidget* w = widget(c)) w->setFocus(Qt::OtherFocusReason);
}

// Paints at once, without waiting for the event loop; synchronise comes first so that the view has
// the picture's present size.
void TForm1::repeindre_image() {
    synchronise();
    image_->repaint();
}

// The help panel can be in a frame of its own, which is a separate window and still counts.
// Message boxes and dialogs are other windows: their events pass through the filter untouched.
bool TForm1::est_a_nous(const QWidget* w) const {
    if (!w) return false;
    const QWidget* fenetre = w->window();
    return fenetre == this || (aide_ && aide_->cadre() && fenetre == aide_->cadre());
}

// Lets a long piece of work receive a click on the stop panel. The picture is refreshed at most
// every 100 ms: with calls 10 ms apart, about one in ten does it. balayage_ is set only while
// events are processed here, which is how eventFilter and the focus hook know of it.
void TForm1::traite_arret() {
    if (dernier_repeint_.elapsed() >= 100) {
        synchronise();
        dernier_repeint_.restart();
    }
    balayage_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    balayage_ = false;
}

// Drops the keys already queued in Qt, then estimates the present time on the clock of the input
// events: the last event's timestamp plus the time since. With a last event at 50000 received 300
// ms ago the limit is 50300; eventFilter then drops a key stamped 50250 and accepts one stamped
// 50400.
void TForm1::vide_clavier() {
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    // Keys still in the window system's queue were pressed before now: they are dropped
    // as they come.
    coupure_ = horodatage_ + static_cast<unsigned long>(depuis_.elapsed());
}

// Returning true swallows the event. Input that comes during traite_arret is sorted first, then
// old keys are dropped, then the time is noted, and only then is a key handled.
bool TForm1::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    QWidget* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
    const bool clavier =
        t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
    if (balayage_) {
        // A tick that falls during the work is lost, not kept: the timers repeat, and the next one
        // comes after it.
        if ((o == &timer1_ || o == &timer2_) && t == QEvent::Timer) return true;
        const bool attend =
            e->isInputEvent() || t == QEvent::Close || (t == QEvent::Resize && o == this);
        if (est_a_nous(w) && attend) {
            // Keys are dropped for good, while the other input is kept for later.
            if (clavier) return true;
            const QWidget* stop = widget(editeur_.Panel_stop);
            const bool vers_stop =
                w == stop && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease);
            if (!vers_stop) {
                // Qt destroys the original once it is delivered, so a copy is kept.
                reserve_.emplace_back(o, std::unique_ptr<QEvent>(e->clone()));
                return true;
            }
        }
    }
    if (!est_a_nous(w)) return false;
    if (clavier) {
        const auto& k = *static_cast<QKeyEvent*>(e);
        // A key without a timestamp cannot be compared with the limit and is let through.
        if (coupure_ && k.timestamp() != 0 && k.timestamp() <= *coupure_) return true;
    }
    if (e->isInputEvent()) {
        // The timestamp and the clock are renewed together: vide_clavier adds one to the other.
        horodatage_ = static_cast<QInputEvent*>(e)->timestamp();
        depuis_.restart();
    }
    // Key preview: the window sees the key once, where it is first delivered, not again as
    // the key goes up to the parents of a control that ignored it.
    if (t == QEvent::KeyPress) {
        auto& k = *static_cast<QKeyEvent*>(e);
        // The event's address alone proves nothing, since a later event may reuse it; the key, its
        // timestamp and the parent relation must agree too.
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

// True means that the control receives nothing. The editor's FormKeyDown sees each key first, then
// come the arrows of the number fields, then the characters.
bool TForm1::touche(QKeyEvent& k, QWidget* receveur) {
    const int code = code_touche(k), shift = modificateurs_touche(k);
    execute([&] { editeur_.FormKeyDown(code, shift); });
    // Up and Down step the up-down of the number field that has the focus.
    if (code == 38 || code == 40) {
        for (UpDown* u : {&editeur_.UpDown1, &editeur_.UpDown2, &editeur_.UpDown3,
                          &editeur_.UpDown4, &editeur_.UpDown5, &editeur_.UpDown6}) {
            // Matches the up-down by the field tied to it, one without a field being passed over.
            // Returning true afterwards keeps the arrow from the field itself.
            if (!u->associe || widget(*u->associe) != receveur) continue;
            execute([u, code] { u->clic(code == 38 ? +1 : -1); });
            return true;
        }
    }
    const int c1252 = caractere_1252(k.text());
    // The key produces no character the editor can take; it goes on to the control as it is.
    if (c1252 < 0) return false;
    char c = static_cast<char>(c1252);
    // The handler may change c, and 0 means that it has used the key. Any other value is passed to
    // the field's handler below but does not alter what the control finally receives.
    execute([&] { editeur_.FormKeyPress(c); });
    if (c == 0) return true;  // swallowed: the control receives nothing
    for (Edit* champ : {&editeur_.Edit1, &editeur_.Edit3, &editeur_.Edit4, &editeur_.Edit5,
                        &editeur_.Edit6, &editeur_.Edit7}) {
        // A field's own filter runs only when that field has the key, and after the window's.
        if (widget(*champ) != receveur || !champ->on_key_press) continue;
        execute([&] { champ->on_key_press(c); });
        if (c == 0) return true;
    }
    return false;
}

}  // namespace velimo
