// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the window that Qt does not have as such: the panel buttons, the up-down
// arrows, the picture, the tool panel and the help panel that can float in a frame of its own.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "engine/marque_centre.h"
#include "engine/picture.h"
#include "panel/controles.h"

class QRadioButton;
class QStyle;
class QButtonGroup;
class QToolButton;

namespace velimo {

QFont police_qt(const Police& p);
// The device pixel under a pointer at this logical position: what the picture is drawn in.
QPoint pixel_sous(QPointF position, qreal ratio);
// How many pixels the control's design caption (and, for an option group, its options)
// needs beyond its box with the widget's font; 0 or less when it fits.
int debordement(const Controle& c, QWidget* w, const QString& libelle);
// The widget's font made smaller, pixel by pixel, until its design caption fits (only where
// the face found is wider than the design's).
void ajuste_police(const Controle& c, QWidget* w, const QString& libelle);
QColor couleur_qt(Couleur c);
// The style of the option buttons and check boxes: their indicator no larger than the
// widget's "velimo_indicateur" property, so that a tool panel scaled down keeps it whole.
QStyle* style_indicateurs();
// Sets the largest indicator a widget of that style may draw.
void limite_indicateur(QWidget* w, int taille);
// The indicator that goes with a font: the style's own at the design's 11 pixels, smaller
// with a smaller font.
int taille_indicateur(const QFont& police);

// A raised panel with a centred caption that reacts to a click.
class VueBouton : public QFrame {
    Q_OBJECT
public:
    VueBouton(Bouton& modele, QWidget* parent);
signals:
    void clic();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    Bouton& modele_;
    bool enfonce_ = false;
};

// A static text that keeps the pointer's events to itself, as the panel's surface under it
// is not bare.
class VueEtiquette : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The two arrows of an up-down control.
class VueFleches : public QWidget {
    Q_OBJECT
public:
    explicit VueFleches(QWidget* parent);
signals:
    void pas(int delta);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton* haut_;
    QToolButton* bas_;
};

// A framed column of mutually exclusive options.
class VueOptions : public QGroupBox {
    Q_OBJECT
public:
    VueOptions(GroupeOptions& modele, QWidget* parent);
    void montre_selection();
    bool contient(const QWidget* w) const;
    QRadioButton* bouton(int i) const { return boutons_.at(static_cast<std::size_t>(i)); }
    // The area inside the frame, below its top line and its caption, that the options share.
    QRect zone_options() const;
    int ligne_cadre() const;
signals:
    void choisi(int index);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void dispose();
    GroupeOptions& modele_;
    std::vector<QRadioButton*> boutons_;
};

// The picture, one to one at the top left of the picture area.
class VueImage : public QWidget {
    Q_OBJECT
public:
    VueImage(const Picture& image, QWidget* parent);
    // The centre's mark over the picture, or none.
    void montre_marque(const MarqueCentre& marque);
signals:
    void souris_enfoncee(Qt::MouseButton bouton, QPoint p);
    void souris_deplacee(QPoint p, Qt::MouseButtons boutons);
    void souris_relachee(Qt::MouseButton bouton, QPoint p);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void dessine_marque(QPainter& p);
    const Picture& image_;
    MarqueCentre marque_;
};

// The tool panel; its bare surface reports pointer moves and presses.
class VuePanneauOutils : public QFrame {
    Q_OBJECT
public:
    explicit VuePanneauOutils(QWidget* parent);
signals:
    void deplacement(QPoint p);
    void enfoncement(Qt::MouseButton bouton, QPoint p);

protected:
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

// The help panel. Dragged by its bare surface, it leaves the window and floats in a
// small frame of its own, which the same drag then moves.
class VuePanneauAide : public QFrame {
    Q_OBJECT
public:
    explicit VuePanneauAide(QWidget* fenetre);
    bool flottant() const { return cadre_ != nullptr; }
    // Moved by the user inside the window: its place is the user's from then on.
    bool deplace() const { return deplace_; }
    QWidget* cadre() const { return cadre_; }
    void montre(bool visible);
    // The program ends: the floating frame closes like any window (a frame that refused
    // would keep the event loop running).
    void permet_fermeture() { fermeture_permise_ = true; }
signals:
    // The floating frame was closed by the window manager.
    void ferme();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void detache(QPoint global);
    QWidget* fenetre_;
    QWidget* cadre_ = nullptr;
    QPoint depart_;
    QPoint prise_;
    bool glisse_ = false;
    bool enfonce_ = false;
    bool deplace_ = false;
    bool fermeture_permise_ = false;
};

}  // namespace velimo
