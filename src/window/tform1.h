// The main window: a view over the editor. It makes one widget per control model, forwards
// the user's input as handler calls, shows what the models and the picture become, and
// shows a failure's French text in a message box where it dispatches events.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

#include "engine/editeur.h"
#include "window/plateforme_qt.h"
#include "window/widgets.h"

namespace velimo {

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(PlateformeQt& plateforme);
    ~TForm1() override;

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
    void vide_clavier();

    // The widget of a control model (window tests).
    QWidget* widget(const Controle& c) const;
    VueImage* vue_image() const { return image_; }
    QWidget* zone_image() const { return scrollbox_; }
    PanneauAide* panneau_aide() const { return aide_; }

  protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    static int modificateurs(Qt::KeyboardModifiers m);
    void souris_enfoncee(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p);
    void souris_deplacee(Qt::KeyboardModifiers m, QPoint p);
    void souris_relachee(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p);
    void construit();
    QWidget* cree(Controle& c, QWidget* parent);
    void lie(Controle& c, QWidget* w);
    void montre(Controle& c, QWidget* w);
    void met_a_jour_bulles();
    void synchronise();

    PlateformeQt& plateforme_;
    Editeur editeur_;
    QWidget* scrollbox_ = nullptr;
    VueImage* image_ = nullptr;
    PanneauOutils* panneau_ = nullptr;
    PanneauAide* aide_ = nullptr;
    std::map<const Controle*, QWidget*> widgets_;
    QTimer timer1_, timer2_;
    int profondeur_ = 0;
};

}  // namespace velimo
