// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/plateforme_qt.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "storage/emplacements.h"
#include "storage/images.h"
#include "window/fenetre_principale.h"
#include "window/widgets.h"

namespace velimo {

namespace {
// Text crosses the Platform interface as UTF-8 bytes, while Qt's widgets take UTF-16.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

// The length counts UTF-16 units, after the conversion. A text of 2000 units or fewer comes back
// whole; one of 5000 gives its first 1800, the three of the separator and its last 200.
QString PlateformeQt::abrege(const std::string& texte) {
    QString t = q(texte);
    constexpr int kMax = 2000;
    if (t.size() > kMax) t = t.left(kMax - 200) + QString::fromUtf8(" … ") + t.right(200);
    return t;
}

// The audio output is held by reference, so it must outlive this object.
PlateformeQt::PlateformeQt(SortieAudio& audio) : audio_(audio) {}

// Null until attache() is called; a dialog then opens as a window of its own. The conversion to
// QWidget needs the full class of the window, which the header only declares.
QWidget* PlateformeQt::parent() const {
    return fenetre_;
}

// Call it once the content is in place and before exec(), because adjustSize() measures that
// content.
void PlateformeQt::garde_sur_ecran(QWidget& dialogue) const {
    const QScreen* ecran = fenetre_ ? fenetre_->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect zone = ecran->availableGeometry();
    dialogue.adjustSize();
    // Bounded before the clamps below: std::clamp needs its low limit no greater than its high
    // one, which holds for a dialog no larger than the zone.
    dialogue.resize(dialogue.size().boundedTo(zone.size()));
    QRect g(QPoint(0, 0), dialogue.size());
    g.moveCenter(fenetre_ ? fenetre_->geometry().center() : zone.center());
    // QRect's right() is the last pixel inside, hence the + 1. In a zone 1920 wide starting at 0,
    // right() is 1919, and a dialog 400 wide can start at 1520 at most.
    g.moveLeft(std::clamp(g.left(), zone.left(), zone.right() - g.width() + 1));
    g.moveTop(std::clamp(g.top(), zone.top(), zone.bottom() - g.height() + 1));
    dialogue.move(g.topLeft());
}

QScreen* PlateformeQt::ecran() const {
    QScreen* s = fenetre_ ? fenetre_->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The window's own scale comes first, then the screen's, and 1.0 when there is no screen at all.
double PlateformeQt::ratio() const {
    if (fenetre_) return fenetre_->devicePixelRatioF();
    const QScreen* s = ecran();
    return s ? s->devicePixelRatio() : 1.0;
}

// The screen's device pixels. At a whole scale they are its logical size times the scale. At a
// fractional one Qt has rounded the logical size (a screen 1366 pixels wide at 1.5 is 911
// logical pixels, which would give 1367): the screen's own grab has its exact device size.
// Measured once per screen, size and scale.
QSize PlateformeQt::pixels_ecran() const {
    QScreen* s = ecran();
    if (!s) return {};
    const QSize logique = s->geometry().size();
    const double r = ratio();
    // A grab copies the whole screen, and the size is asked for often, by pointer() and
    // set_pointer() callers among others; the three values compared here are those the result
    // depends on.
    if (s == mesure_.ecran && logique == mesure_.logique && r == mesure_.ratio)
        return mesure_.pixels;
    QSize pixels(qRound(logique.width() * r), qRound(logique.height() * r));
    if (r != std::floor(r)) {
        const QSize grab = s->grabWindow(0).size();
        // The grab may only correct a rounding, by one pixel a side. A grab that failed measures 0
        // by 0 and is refused, which leaves the computed size.
        if (std::abs(grab.width() - pixels.width()) <= 1 &&
            std::abs(grab.height() - pixels.height()) <= 1)
            pixels = grab;
    }
    mesure_ = {s, logique, r, pixels};
    return pixels;
}

int PlateformeQt::screen_width() const {
    return pixels_ecran().width();
}

int PlateformeQt::screen_height() const {
    return pixels_ecran().height();
}

int PlateformeQt::screen_logical_width() const {
    const QScreen* s = ecran();
    return s ? s->geometry().width() : 0;
}

int PlateformeQt::screen_logical_height() const {
    const QScreen* s = ecran();
    return s ? s->geometry().height() : 0;
}

// The result is a single char, so a separator that is longer or outside ASCII becomes a point; a
// French system gives a comma.
char PlateformeQt::decimal_separator() const {
    const QString sep = QLocale::system().decimalPoint();
    return sep.size() == 1 && sep[0].unicode() < 128 ? static_cast<char>(sep[0].unicode()) : '.';
}

std::string PlateformeQt::executable_directory() const {
    // The kernel's bytes: a directory whose name is not UTF-8 would not survive a QString.
    if (std::string d = repertoire_executable(); !d.empty()) return d;
    QString d = QCoreApplication::applicationDirPath();
    // A file name can be appended directly. The test keeps the root directory from becoming "//".
    if (!d.endsWith('/')) d += '/';
    return d.toStdString();
}

// Qt keeps override cursors on a stack. This method changes the top entry rather than pushing
// another, and the arrow empties the stack, including entries pushed elsewhere.
void PlateformeQt::set_cursor(Curseur c) {
    if (c == Curseur::fleche) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        curseur_force_ = false;
        return;
    }
    const QCursor forme(c == Curseur::croix ? Qt::CrossCursor : Qt::WaitCursor);
    // The flag alone is not enough: other code may have popped the cursor, and
    // changeOverrideCursor() does nothing on an empty stack.
    if (curseur_force_ && QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(forme);
    else
        QGuiApplication::setOverrideCursor(forme);
    curseur_force_ = true;
}

bool PlateformeQt::wayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

Point PlateformeQt::pointer() const {
    // Before the window has seen the pointer: the middle of the screen.
    if (!pointeur_connu_) return {screen_width() / 2, screen_height() / 2};
    return pointeur_;
}

void PlateformeQt::set_pointer(Point p) {
    // Wayland does not let a client move the pointer: the move is skipped, silently.
    if (wayland()) return;
    // On the window's screen, whose top left corner is the picture's.
    const double r = ratio();
    QScreen* s = ecran();
    const QPoint origine = s ? s->geometry().topLeft() : QPoint();
    // Qt wants logical positions on the whole desktop. At a scale of 1.5, on a screen that starts
    // at x = 1920, device pixel 300 becomes 1920 + 200 = 2120.
    QCursor::setPos(s, origine.x() + qRound(p.x / r), origine.y() + qRound(p.y / r));
    // Recorded at once, so pointer() is right before any mouse event arrives. On Wayland the early
    // return leaves the last position seen.
    pointeur_ = p;
    pointeur_connu_ = true;
}

void PlateformeQt::message(const std::string& texte) {
    QMessageBox box(QMessageBox::NoIcon, "Velimo", abrege(texte), QMessageBox::Ok, parent());
    garde_sur_ecran(box);
    box.exec();
}

void PlateformeQt::erreur(const std::string& texte) {
    QMessageBox box(QMessageBox::Critical, "Velimo", abrege(texte), QMessageBox::Ok, parent());
    garde_sur_ecran(box);
    box.exec();
}

// True only for "Oui", which Enter also chooses; closing the box counts as no. The text is not
// shortened here, unlike in message() and erreur().
bool PlateformeQt::question(const std::string& texte, const std::string& titre) {
    QMessageBox box(QMessageBox::Question, q(titre), q(texte), QMessageBox::NoButton, parent());
    // Wide enough for its title, which a compositor's frame would otherwise cut.
    const int titre_largeur = box.fontMetrics().horizontalAdvance(q(titre)) + 120;
    // Set before garde_sur_ecran(), whose adjustSize() must take this width into account. A title
    // 300 pixels wide gives 420, then a label of at least 340.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }")
                          .arg(std::max(0, titre_largeur - 80)));
    QPushButton* oui = box.addButton("&Oui", QMessageBox::YesRole);
    box.addButton("&Non", QMessageBox::NoRole);
    box.setDefaultButton(oui);
    garde_sur_ecran(box);
    box.exec();
    return box.clickedButton() == oui;
}

// Qt shares these colours between its colour dialogs. With fewer colours than slots, the remaining
// slots keep what they had; extra colours are ignored.
void PlateformeQt::applique_couleurs_perso(const std::vector<Couleur>& perso) {
    for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(perso.size()); ++i)
        QColorDialog::setCustomColor(i, couleur_qt(perso[i]));
}

std::optional<Couleur> PlateformeQt::choisir_couleur(Couleur initiale,
                                                     const std::vector<Couleur>& perso) {
    applique_couleurs_perso(perso);
    QColorDialog dlg(parent());
    prepare(dlg, initiale);
    garde_sur_ecran(dlg);
    // Cancelling gives no colour. Custom colours edited in the dialog are not returned, and the
    // next call writes perso over its slots again.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dlg.selectedColor();
    return rvb(c.red(), c.green(), c.blue());
}

// Descriptions and patterns alternate, so the even positions are kept: "A (*.bmp)|*.bmp|B
// (*.png)|*.png" gives "A (*.bmp);;B (*.png)". Qt reads the pattern from the parentheses.
QString PlateformeQt::filtre_qt(const std::string& filtre) {
    const QStringList parts = q(filtre).split('|');
    QStringList descriptions;
    for (int i = 0; i < parts.size(); i += 2) descriptions << parts[i];
    return descriptions.join(";;");
}

void PlateformeQt::prepare(QColorDialog& dlg, Couleur initiale) {
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setCurrentColor(couleur_qt(initiale));
}

void PlateformeQt::prepare(QFileDialog& dlg, const DialogueEnregistrement& d) {
    dlg.setWindowTitle(q(d.titre));
    dlg.setDirectory(q(d.repertoire_initial));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(q(d.extension_defaut));
    const QStringList filtres = filtre_qt(d.filtre).split(";;");
    dlg.setNameFilters(filtres);
    // The filter of the name proposed, and the suffix of the filter chosen.
    for (const QString& f : filtres)
        if (f.contains(QStringLiteral("*.png")) == nom_png(d.nom_fichier)) {
            dlg.selectNameFilter(f);
            break;
        }
    // Connected after the selection above, so d.extension_defaut stands until the user picks a
    // filter. Qt adds the suffix to a name typed without one: "photo" is saved as "photo.png"
    // under a PNG filter.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& f) {
        dlg.setDefaultSuffix(f.contains(QStringLiteral("*.png")) ? "png" : "bmp");
    });
    dlg.selectFile(q(d.nom_fichier));
    dlg.setSizeGripEnabled(true);
}

// Qt's dialog itself asks before accepting an existing file, so the path returned may name one the
// user agreed to replace.
std::optional<std::string> PlateformeQt::dialogue_enregistrer(const DialogueEnregistrement& d) {
    QFileDialog dlg(parent());
    prepare(dlg, d);
    garde_sur_ecran(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first().toStdString();
}

void PlateformeQt::prepare(QFileDialog& dlg, const DialogueOuverture& d) {
    dlg.setWindowTitle("Ouvrir");
    dlg.setDirectory(q(d.repertoire_initial));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(q(d.extension_defaut));
    dlg.setNameFilters({"Images (*.bmp *.png)", "Images bitmap (*.bmp)", "Images PNG (*.png)",
                        "Tous les fichiers (*)"});
    dlg.setSizeGripEnabled(true);
}

std::optional<std::string> PlateformeQt::dialogue_ouvrir(const DialogueOuverture& d) {
    QFileDialog dlg(parent());
    prepare(dlg, d);
    garde_sur_ecran(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first().toStdString();
}

// Until attache() is called, this request and those for focus, repaint, stop and key dropping do
// nothing and report nothing.
void PlateformeQt::plein_ecran() {
    if (fenetre_) fenetre_->plein_ecran();
}

void PlateformeQt::montre_fenetre(QWidget& fenetre) {
    fenetre.showFullScreen();
}

void PlateformeQt::donne_focus(Controle& c) {
    if (fenetre_) fenetre_->donne_focus(c);
}

void PlateformeQt::repeindre_image() {
    if (fenetre_) fenetre_->repeindre_image();
}

// The work is done with or without a window; without one it runs on the calling thread, before
// this returns.
void PlateformeQt::run_aside(const std::function<void()>& work) {
    if (fenetre_)
        fenetre_->run_aside(work);
    else
        work();
}

void PlateformeQt::traite_arret() {
    if (fenetre_) fenetre_->traite_arret();
}

void PlateformeQt::vide_clavier() {
    if (fenetre_) fenetre_->vide_clavier();
}

void PlateformeQt::termine() {
    // Qt closes the windows as the event loop ends: the main window lets it.
    if (fenetre_) fenetre_->confirme_fermeture();
    quitte();
}

// quit() only asks the running event loop to end: control comes back to the caller first, so code
// after termine() still runs.
void PlateformeQt::quitte() {
    QCoreApplication::quit();
}

}  // namespace velimo
