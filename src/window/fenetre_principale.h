// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a view over the editor. It makes one widget per control model, forwards
// the user's input as handler calls, shows what the models and the picture become, and
// shows a failure's French text in a message box where it dispatches events.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "editor/editeur.h"
#include "window/plateforme_qt.h"
#include "window/widgets.h"

namespace velimo {

class FenetrePrincipale : public QWidget {
    Q_OBJECT
public:
    explicit FenetrePrincipale(PlateformeQt& plateforme);
    ~FenetrePrincipale() override;

    Editeur& editeur() { return editeur_; }
    // Creation, then the window shown full screen, then its activation.
    void demarre();
    // Runs a handler of the editor: a failure shows its text, and the picture's changes are
    // put on screen.
    void execute(const std::function<void()>& f);

    // Services of the platform.
    void plein_ecran();
    void donne_focus(Controle& c);
    void repeindre_image();
    void traite_arret();
    void run_aside(const std::function<void()>& work);
    void vide_clavier();
    // The user said yes to "Quitter ?": the window (and a floating help panel's frame)
    // closes without asking again.
    void confirme_fermeture();

    // The widget of a control model (window tests).
    QWidget* widget(const Controle& c) const;
    VueImage* vue_image() const { return image_; }
    QWidget* zone_image() const { return zone_image_; }
    VuePanneauAide* panneau_aide() const { return aide_; }

protected:
    // Key preview, and the input held back while a colouring sweep runs.
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void souris_enfoncee(Qt::MouseButton b, QPoint p);
    void souris_deplacee(QPoint p, Qt::MouseButtons boutons);
    void souris_relachee(Qt::MouseButton b, QPoint p);
    bool touche(QKeyEvent& k, QWidget* receveur);
    // The control whose widget is w or holds it.
    const Controle* controle_de(const QWidget* w) const;
    bool est_a_nous(const QWidget* w) const;
    // A widget of the tool panel whose control has no hint to show.
    bool sans_bulle(const QWidget* w) const;
    void construit();
    QWidget* cree(Controle& c, QWidget* parent);
    void lie(Controle& c, QWidget* w);
    void montre(Controle& c, QWidget* w);
    void met_a_jour_bulles();
    void synchronise();
    void applique_polices();
    // The window covers its screen again, and the picture takes its size.
    void suit_ecran();
    void dimensionne();
    QRect geometrie_ecran() const;

    PlateformeQt& plateforme_;
    Editeur editeur_;
    QWidget* zone_image_ = nullptr;
    VueImage* image_ = nullptr;
    VuePanneauOutils* panneau_ = nullptr;
    VuePanneauAide* aide_ = nullptr;
    std::map<const Controle*, QWidget*> widgets_;
    // The captions as designed, which the fonts are fitted to (some change at run time).
    std::map<const Controle*, QString> libelles_conception_;
    QTimer minuterie_lente_, minuterie_rapide_;
    QMetaObject::Connection focus_;
    QPointer<QScreen> ecran_;
    qreal ratio_polices_ = 0;  // the scale the fonts were fitted at
    int profondeur_ = 0;
    bool fermeture_confirmee_ = false;

    // Timestamp of the input event being handled, and the time since it came.
    unsigned long horodatage_ = 0;
    QElapsedTimer depuis_;
    // Keys pressed up to this time (the end of a sweep) are dropped.
    std::optional<unsigned long> coupure_;
    // Inside a sweep: only clicks on "stop" go through; other input waits for the end.
    bool balayage_ = false;
    // While a long read runs on another thread: no input goes through, all of it waits.
    bool a_part_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> reserve_;
    QElapsedTimer dernier_repeint_;
    // The key press last handled, to tell it from its way up to the parents.
    struct {
        const QEvent* evenement = nullptr;
        QPointer<QWidget> receveur;
        int key = 0;
        unsigned long horodatage = 0;
    } derniere_touche_;
};

}  // namespace velimo
