// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "storage/image_qt.h"
#include "window/plateforme_qt.h"

namespace velimo {

QFont police_qt(const Police& p) {
    QFont f;
    // The design's face, else a narrow one whose captions fit the design's boxes at the
    // design's heights.
    f.setFamilies({"MS Sans Serif", "Liberation Sans Narrow", "DejaVu Sans Condensed",
                   "DejaVu Sans", "Sans Serif"});
    f.setPixelSize(p.hauteur);
    f.setBold(p.gras);
    return f;
}

QPoint pixel_sous(QPointF position, qreal ratio) {
    // A position that is a device pixel's corner comes back a hair below it from the
    // division by the ratio; the pixel is the one whose corner it is.
    return QPoint(qFloor(position.x() * ratio + 1e-4), qFloor(position.y() * ratio + 1e-4));
}

QColor couleur_qt(Couleur c) {
    return QColor(rouge_de(c), vert_de(c), bleu_de(c));
}

int debordement(const Controle& c, QWidget* w, const QString& libelle) {
    const QFontMetrics fm(w->font());
    switch (c.genre()) {
        case Genre::bouton:
            return fm.horizontalAdvance(libelle) + 4 - c.width();
        case Genre::etiquette:
            return fm.horizontalAdvance(libelle) - c.width();
        case Genre::case_a_cocher:
            return fm.horizontalAdvance(libelle) + w->sizeHint().width() -
                   fm.horizontalAdvance(static_cast<QAbstractButton*>(w)->text()) - c.width();
        case Genre::options: {
            auto* groupe = static_cast<VueOptions*>(w);
            int pire = fm.horizontalAdvance(libelle) + 12 - c.width();
            const auto& modele = static_cast<const GroupeOptions&>(c);
            const int n = static_cast<int>(modele.options.size());
            for (int i = 0; i < n; ++i) {
                QRadioButton* b = groupe->bouton(i);
                pire = std::max(pire, b->sizeHint().width() - (c.width() - 6));
            }
            // Each option's text within its row, below the frame's top line.
            if (n > 0) pire = std::max(pire, fm.height() - groupe->zone_options().height() / n);
            return pire;
        }
        default:
            return 0;
    }
}

void ajuste_police(const Controle& c, QWidget* w, const QString& libelle) {
    QFont f = w->font();
    // A check box's indicator goes with its font (an option group sees to its own).
    auto indicateur = [&] {
        if (c.genre() == Genre::case_a_cocher)
            limite_indicateur(w, std::min(c.height(), taille_indicateur(w->font())));
    };
    indicateur();
    // Legible: at least 8 device pixels, and 6 logical ones where the scale is small.
    const int plancher = std::min(6, qCeil(8 / w->devicePixelRatioF()));
    while (debordement(c, w, libelle) > 0 && f.pixelSize() > plancher) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
        indicateur();
    }
}

namespace {
class StyleIndicateurs : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        const int base = QProxyStyle::pixelMetric(m, o, w);
        const bool indicateur = m == PM_ExclusiveIndicatorWidth ||
                                m == PM_ExclusiveIndicatorHeight || m == PM_IndicatorWidth ||
                                m == PM_IndicatorHeight;
        const bool espace = m == PM_RadioButtonLabelSpacing || m == PM_CheckBoxLabelSpacing;
        if (!w || (!indicateur && !espace)) return base;
        const QVariant t = w->property("velimo_indicateur");
        if (!t.isValid()) return base;
        const int limite = std::max(1, t.toInt());
        const int plein = QProxyStyle::pixelMetric(m == PM_RadioButtonLabelSpacing ||
                                                           m == PM_ExclusiveIndicatorWidth ||
                                                           m == PM_ExclusiveIndicatorHeight
                                                       ? PM_ExclusiveIndicatorHeight
                                                       : PM_IndicatorHeight,
                                                   o, w);
        if (limite >= plein) return base;
        // A smaller indicator, and the space beside it in proportion.
        return indicateur ? limite : std::max(1, base * limite / plein);
    }
};
}  // namespace

QStyle* style_indicateurs() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new StyleIndicateurs(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

int taille_indicateur(const QFont& police) {
    const int plein = style_indicateurs()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
    return std::max(1, qRound(plein * police.pixelSize() / 11.0));
}

void limite_indicateur(QWidget* w, int taille) {
    if (w->property("velimo_indicateur").toInt() == taille) return;
    w->setProperty("velimo_indicateur", taille);
    w->updateGeometry();
    w->update();
}

// ---- VueBouton ----

VueBouton::VueBouton(Bouton& modele, QWidget* parent) : QFrame(parent), modele_(modele) {
    setFocusPolicy(Qt::NoFocus);
}

void VueBouton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, couleur_qt(modele_.couleur()));
    const QColor clair = enfonce_ ? QColor(64, 64, 64) : QColor(255, 255, 255);
    const QColor sombre = enfonce_ ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(clair);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sombre);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(couleur_qt(modele_.couleur_texte));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, QString::fromStdString(modele_.libelle()));
}

void VueBouton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        enfonce_ = true;
        update();
    }
    e->accept();
}

void VueBouton::mouseReleaseEvent(QMouseEvent* e) {
    const bool clic_complet =
        enfonce_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    enfonce_ = false;
    update();
    e->accept();
    if (clic_complet) emit clic();
}

// ---- Etiquette ----

void VueEtiquette::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void VueEtiquette::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}
void VueEtiquette::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

// ---- VueFleches ----

VueFleches::VueFleches(QWidget* parent)
    : QWidget(parent), haut_(new QToolButton(this)), bas_(new QToolButton(this)) {
    haut_->setArrowType(Qt::UpArrow);
    bas_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {haut_, bas_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(haut_, &QToolButton::clicked, this, [this] { emit pas(+1); });
    connect(bas_, &QToolButton::clicked, this, [this] { emit pas(-1); });
}

void VueFleches::resizeEvent(QResizeEvent*) {
    const int h = height() / 2;
    haut_->setGeometry(0, 0, width(), h);
    bas_->setGeometry(0, h, width(), height() - h);
}

// ---- VueOptions ----

VueOptions::VueOptions(GroupeOptions& modele, QWidget* parent)
    : QGroupBox(parent), modele_(modele) {
    auto* groupe = new QButtonGroup(this);
    groupe->setExclusive(true);
    for (std::size_t i = 0; i < modele.options.size(); ++i) {
        auto* b = new QRadioButton(QString::fromStdString(modele.options[i]), this);
        b->setStyle(style_indicateurs());
        groupe->addButton(b, static_cast<int>(i));
        boutons_.push_back(b);
    }
    connect(groupe, &QButtonGroup::idClicked, this, [this](int i) { emit choisi(i); });
}

// The frame's top line runs through the middle of the caption, as a radio group draws it;
// without a caption, along the top edge.
int VueOptions::ligne_cadre() const {
    return title().isEmpty() ? 0 : fontMetrics().height() / 2;
}

// Inside the frame's lines, below its top line and below the caption, a pixel from each line.
QRect VueOptions::zone_options() const {
    const int haut = title().isEmpty() ? 3 : fontMetrics().height() + 1;
    return QRect(QPoint(3, haut), QPoint(width() - 4, height() - 4));
}

void VueOptions::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const QRect titre(6, 0, title().isEmpty() ? 0 : fm.horizontalAdvance(title()) + 4, fm.height());
    // Etched lines that show on any colour of the panel; the caption interrupts the top one.
    QRegion hors_titre(rect());
    hors_titre -= titre;
    p.setClipRegion(hors_titre);
    const QRect cadre = rect().adjusted(0, ligne_cadre(), -2, -2);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawRect(cadre);
    p.setPen(QColor(255, 255, 255, 110));
    p.drawRect(cadre.translated(1, 1));
    p.setClipping(false);
    if (!title().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(titre, Qt::AlignCenter, title());
    }
}

void VueOptions::resizeEvent(QResizeEvent*) {
    dispose();
}

void VueOptions::changeEvent(QEvent* e) {
    QGroupBox::changeEvent(e);
    if (e->type() == QEvent::FontChange) dispose();
}

// The options share the area inside the frame, one row each, as a radio group lays them out:
// the first one below the frame's top line, each indicator no taller than its row.
void VueOptions::dispose() {
    const int n = static_cast<int>(boutons_.size());
    if (n == 0) return;
    const QRect zone = zone_options();
    const int rang = std::max(zone.height() / n, 1);
    const int indicateur = std::min(rang, taille_indicateur(font()));
    for (int i = 0; i < n; ++i) {
        QRadioButton* b = boutons_[static_cast<std::size_t>(i)];
        b->setGeometry(zone.left(), zone.top() + i * zone.height() / n, zone.width(), rang);
        limite_indicateur(b, indicateur);
    }
}

void VueOptions::montre_selection() {
    const int i = modele_.index();
    for (std::size_t k = 0; k < boutons_.size(); ++k) {
        QRadioButton* b = boutons_[k];
        const bool coche = static_cast<int>(k) == i;
        if (b->isChecked() == coche) continue;
        QSignalBlocker bloque(b);
        if (!coche) {
            // An exclusive group refuses to uncheck its checked button by itself.
            b->group()->setExclusive(false);
            b->setChecked(false);
            b->group()->setExclusive(true);
        } else {
            b->setChecked(true);
        }
    }
}

bool VueOptions::contient(const QWidget* w) const {
    for (const QRadioButton* b : boutons_)
        if (b == w) return true;
    return w == this;
}

// ---- VueImage ----

VueImage::VueImage(const Picture& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

namespace {

// The raster image a painter on a widget paints into (the window's backing store) when the
// picture can go there as it is: 32-bit pixels laid out as the picture's, one widget pixel to
// one device pixel at a whole offset. Nothing otherwise.
QImage* memoire_cible(QPainter& p, QPoint& decalage) {
    QPaintEngine* moteur = p.paintEngine();
    if (!moteur || moteur->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* d = moteur->paintDevice();
    if (!d || d->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(d);
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            break;
        default:
            return nullptr;
    }
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || p.opacity() != 1 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    decalage = QPoint(qRound(t.dx()), qRound(t.dy()));
    if (decalage.x() != t.dx() || decalage.y() != t.dy()) return nullptr;
    return image;
}

}  // namespace

void VueImage::paintEvent(QPaintEvent* e) {
    if (image_.width() == 0 || image_.height() == 0) return;
    const qreal r = devicePixelRatioF();
    QPainter p(this);
    // The picture's pixels are opaque 0xFFRRGGBB words, which every 32-bit raster format
    // holds as they are (premultiplied too): at a scale of 1, the rows of what is to be
    // shown are copied straight into the window's memory, without a painter call for each
    // of the many rectangles a stroke leaves.
    QPoint decalage;
    if (r == 1) {
        if (QImage* cible = memoire_cible(p, decalage)) {
            // Written through the pointer the painter itself writes through: the image is
            // the painter's alone while it paints.
            auto* bits = const_cast<uchar*>(cible->constBits());
            const qsizetype pas = cible->bytesPerLine();
            const QRect picture(0, 0, image_.width(), image_.height());
            for (const QRect& z : e->region()) {
                const QRect zone = z & picture & cible->rect().translated(-decalage);
                const std::size_t octets = std::size_t(zone.width()) * 4;
                for (int y = zone.top(); y <= zone.bottom(); ++y)
                    std::memcpy(bits + (y + decalage.y()) * pas + (zone.left() + decalage.x()) * 4,
                                image_.ligne(y) + zone.left(), octets);
            }
            if (marque_.visible) dessine_marque(p);
            return;
        }
    }
    // Elsewhere Qt draws it: shown as it is, one picture pixel to one device pixel, never
    // smoothed.
    QImage vue = vue_qt(image_);
    vue.setDevicePixelRatio(r);
    if (r == 1) {
        for (const QRect& z : e->region()) {
            const QRect zone = z & vue.rect();
            p.drawImage(zone.topLeft(), vue, zone);
        }
    } else {
        p.setClipRegion(e->region());
        p.drawImage(QPointF(0, 0), vue);
    }
    if (marque_.visible) dessine_marque(p);
}

void VueImage::montre_marque(const MarqueCentre& marque) {
    if (marque == marque_) return;
    marque_ = marque;
    update();
}

// Each line twice, a wide light one under a thin dark one, so that it shows on any picture;
// the axes faint, the ring and its cross plain.
void VueImage::dessine_marque(QPainter& p) {
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal r = devicePixelRatioF();
    const QPointF c(marque_.centre.x / r, marque_.centre.y / r);
    const qreal loin = std::hypot(width(), height()) * 2;
    auto deux_tons = [&p](const auto& dessin, int opacite) {
        p.setPen(QPen(QColor(255, 255, 255, opacite), 3));
        dessin();
        p.setPen(QPen(QColor(0, 0, 0, opacite), 1));
        dessin();
    };
    const int axes = 110;
    for (int k = 0; k < marque_.rayons; ++k) {
        // Angle 0 points straight down from the centre; growing angles turn counter-clockwise.
        const qreal a = 2 * M_PI * k / marque_.rayons;
        const QPointF bout(c.x() + loin * std::sin(a), c.y() + loin * std::cos(a));
        deux_tons([&] { p.drawLine(c, bout); }, axes);
        if (marque_.miroirs()) {
            const QPointF reflet(2 * c.x() - bout.x(), bout.y());
            deux_tons([&] { p.drawLine(c, reflet); }, axes);
        }
    }
    if (marque_.verticale())
        deux_tons([&] { p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), height())); }, axes);
    if (marque_.horizontale())
        deux_tons([&] { p.drawLine(QPointF(0, c.y()), QPointF(width(), c.y())); }, axes);
    p.setBrush(Qt::NoBrush);
    deux_tons(
        [&] {
            p.drawEllipse(c, 8, 8);
            p.drawLine(c - QPointF(14, 0), c + QPointF(14, 0));
            p.drawLine(c - QPointF(0, 14), c + QPointF(0, 14));
        },
        255);
}

void VueImage::mousePressEvent(QMouseEvent* e) {
    emit souris_enfoncee(e->button(), pixel_sous(e->position(), devicePixelRatioF()));
}

void VueImage::mouseMoveEvent(QMouseEvent* e) {
    emit souris_deplacee(pixel_sous(e->position(), devicePixelRatioF()), e->buttons());
}

void VueImage::mouseReleaseEvent(QMouseEvent* e) {
    emit souris_relachee(e->button(), pixel_sous(e->position(), devicePixelRatioF()));
}

// ---- VuePanneauOutils ----

VuePanneauOutils::VuePanneauOutils(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void VuePanneauOutils::mouseMoveEvent(QMouseEvent* e) {
    emit deplacement(e->position().toPoint());
}

void VuePanneauOutils::mousePressEvent(QMouseEvent* e) {
    emit enfoncement(e->button(), e->position().toPoint());
}

// ---- VuePanneauAide ----

VuePanneauAide::VuePanneauAide(QWidget* fenetre) : QFrame(fenetre), fenetre_(fenetre) {
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void VuePanneauAide::montre(bool visible) {
    if (cadre_) cadre_->setVisible(visible);
    setVisible(visible);
}

bool VuePanneauAide::eventFilter(QObject* o, QEvent* e) {
    if (o == cadre_ && e->type() == QEvent::Close && !fermeture_permise_) {
        e->ignore();
        emit ferme();
        return true;
    }
    return QFrame::eventFilter(o, e);
}

void VuePanneauAide::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    enfonce_ = true;
    glisse_ = false;
    depart_ = e->globalPosition().toPoint();
    prise_ = e->position().toPoint();
}

void VuePanneauAide::mouseMoveEvent(QMouseEvent* e) {
    if (!enfonce_) return;
    const QPoint g = e->globalPosition().toPoint();
    if (!glisse_ && (g - depart_).manhattanLength() >= QApplication::startDragDistance()) {
        glisse_ = true;
        setCursor(Qt::SizeAllCursor);
        // A floating frame is moved by the compositor where it asks for that.
        if (cadre_ && PlateformeQt::wayland() && cadre_->windowHandle() &&
            cadre_->windowHandle()->startSystemMove()) {
            glisse_ = false;
            enfonce_ = false;
            unsetCursor();
            return;
        }
    }
    if (!glisse_) return;
    if (cadre_) {
        cadre_->move(g - prise_);
    } else if (PlateformeQt::wayland()) {
        // It stays inside the window, moved within it and kept whole.
        const QPoint p = mapToParent(e->position().toPoint()) - prise_;
        const QRect zone = parentWidget()->rect();
        move(std::clamp(p.x(), 0, std::max(0, zone.width() - width())),
             std::clamp(p.y(), 0, std::max(0, zone.height() - height())));
        deplace_ = true;
    }
}

void VuePanneauAide::mouseReleaseEvent(QMouseEvent* e) {
    if (!enfonce_) return;
    enfonce_ = false;
    if (!glisse_) return;
    unsetCursor();
    // Nothing in the window takes a docked panel: the drop leaves it floating (inside the
    // window under Wayland).
    if (!cadre_ && !PlateformeQt::wayland()) detache(e->globalPosition().toPoint() - prise_);
}

void VuePanneauAide::detache(QPoint global) {
    cadre_ = new QWidget(fenetre_, Qt::Tool);
    cadre_->setWindowTitle(" ");
    cadre_->setAttribute(Qt::WA_DeleteOnClose, false);
    cadre_->installEventFilter(this);
    auto* l = new QVBoxLayout(cadre_);
    l->setContentsMargins(0, 0, 0, 0);
    setParent(cadre_);
    l->addWidget(this);
    cadre_->resize(size());
    cadre_->move(global);
    show();
    cadre_->show();
}

}  // namespace velimo
