// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt_platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/text.h"
#include "formats/picture_files.h"
#include "formats/qt_image.h"
#include "pixels/picture.h"
#include "storage/locations.h"
#include "window/gallery.h"
#include "window/main_window.h"
#include "window/widgets.h"

namespace velimo {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

QString QtPlatform::abbreviate(const std::string& text) {
    QString t = q(text);
    constexpr int kMax = 2000;
    // untranslated: an ellipsis
    if (t.size() > kMax) t = t.left(kMax - 200) + QString::fromUtf8(" … ") + t.right(200);
    return t;
}

QtPlatform::QtPlatform(AudioOutput& audio) : audio_(audio) {}

QWidget* QtPlatform::parent() const {
    return window_;
}

void QtPlatform::keep_on_screen(QWidget& dialog) const {
    const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect zone = screen->availableGeometry();
    dialog.adjustSize();
    dialog.resize(dialog.size().boundedTo(zone.size()));
    QRect g(QPoint(0, 0), dialog.size());
    g.moveCenter(window_ ? window_->geometry().center() : zone.center());
    g.moveLeft(std::clamp(g.left(), zone.left(), zone.right() - g.width() + 1));
    g.moveTop(std::clamp(g.top(), zone.top(), zone.bottom() - g.height() + 1));
    dialog.move(g.topLeft());
}

QScreen* QtPlatform::screen() const {
    QScreen* s = window_ ? window_->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

double QtPlatform::ratio() const {
    if (window_) return window_->devicePixelRatioF();
    const QScreen* s = screen();
    return s ? s->devicePixelRatio() : 1.0;
}

// The screen's device pixels. At a whole scale they are its logical size times the scale. At a
// fractional one Qt has rounded the logical size (a screen 1366 pixels wide at 1.5 is 911
// logical pixels, which would give 1367): the screen's own grab has its exact device size.
// Measured once per screen, size and scale.
QSize QtPlatform::screen_pixels() const {
    QScreen* s = screen();
    if (!s) return {};
    const QSize logical = s->geometry().size();
    const double r = ratio();
    if (s == measured_.screen && logical == measured_.logical && r == measured_.ratio)
        return measured_.pixels;
    QSize pixels(qRound(logical.width() * r), qRound(logical.height() * r));
    if (r != std::floor(r)) {
        const QSize grab = s->grabWindow(0).size();
        if (std::abs(grab.width() - pixels.width()) <= 1 &&
            std::abs(grab.height() - pixels.height()) <= 1)
            pixels = grab;
    }
    measured_ = {s, logical, r, pixels};
    return pixels;
}

int QtPlatform::screen_width() const {
    return screen_pixels().width();
}

int QtPlatform::screen_height() const {
    return screen_pixels().height();
}

int QtPlatform::screen_logical_width() const {
    const QScreen* s = screen();
    return s ? s->geometry().width() : 0;
}

int QtPlatform::screen_logical_height() const {
    const QScreen* s = screen();
    return s ? s->geometry().height() : 0;
}

char QtPlatform::decimal_separator() const {
    const QString sep = QLocale::system().decimalPoint();
    return sep.size() == 1 && sep[0].unicode() < 128 ? static_cast<char>(sep[0].unicode()) : '.';
}

std::string QtPlatform::executable_directory() const {
    // The kernel's bytes: a directory whose name is not UTF-8 would not survive a QString.
    if (std::string d = executable_directory_path(); !d.empty()) return d;
    QString d = QCoreApplication::applicationDirPath();
    if (!d.endsWith('/')) d += '/';
    return d.toStdString();
}

void QtPlatform::set_cursor(Cursor c) {
    if (c == Cursor::arrow) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        cursor_forced_ = false;
        return;
    }
    const QCursor shape(c == Cursor::cross ? Qt::CrossCursor : Qt::WaitCursor);
    if (cursor_forced_ && QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
    cursor_forced_ = true;
}

bool QtPlatform::wayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

Point QtPlatform::pointer() const {
    // Before the window has seen the pointer: the middle of the screen.
    if (!pointer_known_) return {screen_width() / 2, screen_height() / 2};
    return pointer_;
}

void QtPlatform::set_pointer(Point p) {
    // Wayland does not let a client move the pointer: the move is skipped, silently.
    if (wayland()) return;
    // Over the picture's pixel where the window shows it scaled.
    if (window_ && window_->scaled()) {
        QCursor::setPos(window_->screen(), window_->global_position_of(p));
        pointer_ = p;
        pointer_known_ = true;
        return;
    }
    // On the window's screen, whose top left corner is the picture's.
    const double r = ratio();
    QScreen* s = screen();
    const QPoint origin = s ? s->geometry().topLeft() : QPoint();
    QCursor::setPos(s, origin.x() + qRound(p.x / r), origin.y() + qRound(p.y / r));
    pointer_ = p;
    pointer_known_ = true;
}

void QtPlatform::message(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, "Velimo", abbreviate(text), QMessageBox::Ok, parent());
    keep_on_screen(box);
    box.exec();
}

std::optional<std::string> QtPlatform::choose_picture(const std::vector<std::string>& paths) {
    QWidget* over = parent();
    if (!over) return std::nullopt;
    Gallery gallery(*over, paths);
    return gallery.choose();
}

void QtPlatform::note(const std::string& text) {
    QWidget* over = parent();
    if (!over) return;
    if (!note_) {
        note_ = new QLabel(over);
        note_->setObjectName("note");
        note_->setAttribute(Qt::WA_TransparentForMouseEvents);
        note_->setAlignment(Qt::AlignCenter);
        note_->setWordWrap(true);
        note_->setStyleSheet(QStringLiteral(
            "QLabel#note { background: rgba(255, 255, 224, 235); color: black; "
            "border: 2px solid #808080; border-radius: 8px; padding: 12px; font-size: 16pt; }"));
        note_timer_.setSingleShot(true);
        QObject::connect(&note_timer_, &QTimer::timeout, note_, [label = note_] {
            if (label) label->hide();
        });
    }
    note_->setText(abbreviate(text));
    note_->setMaximumWidth(std::max(200, over->width() * 2 / 3));
    note_->adjustSize();
    note_->move((over->width() - note_->width()) / 2, over->height() / 8);
    note_->raise();
    note_->show();
    // Long enough to be read out to a child, then it goes.
    note_timer_.start(4000);
}

QString QtPlatform::note_text() const {
    return note_ && note_->isVisible() ? note_->text() : QString();
}

void QtPlatform::error(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, "Velimo", abbreviate(text), QMessageBox::Ok, parent());
    keep_on_screen(box);
    box.exec();
}

bool QtPlatform::question(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, q(title), q(text), QMessageBox::NoButton, parent());
    // Wide enough for its title, which a compositor's frame would otherwise cut.
    const int title_width = box.fontMetrics().horizontalAdvance(q(title)) + 120;
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }")
                          .arg(std::max(0, title_width - 80)));
    // TRANSLATORS: the question's buttons; & marks the letter of the keyboard shortcut.
    QPushButton* yes_button = box.addButton(translate("&Yes"), QMessageBox::YesRole);
    box.addButton(translate("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes_button);
    keep_on_screen(box);
    box.exec();
    return box.clickedButton() == yes_button;
}

void QtPlatform::apply_custom_colours(const std::vector<Colour>& custom) {
    for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(custom.size()); ++i)
        QColorDialog::setCustomColor(i, qt_colour(custom[i]));
}

std::optional<Colour> QtPlatform::choose_colour(Colour initial, const std::vector<Colour>& custom) {
    apply_custom_colours(custom);
    QColorDialog dlg(parent());
    prepare(dlg, initial);
    keep_on_screen(dlg);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dlg.selectedColor();
    return rgb(c.red(), c.green(), c.blue());
}

QString QtPlatform::qt_filter(const std::string& filter) {
    const QStringList parts = q(filter).split('|');
    QStringList descriptions;
    for (int i = 0; i < parts.size(); i += 2) descriptions << parts[i];
    return descriptions.join(";;");
}

QStringList QtPlatform::suffixes(const QString& filter) {
    // "JPEG pictures (*.jpg *.jpeg)": jpg, jpeg.
    const qsizetype open = filter.lastIndexOf('(');
    const qsizetype close = filter.indexOf(')', open);
    QStringList found;
    if (open < 0 || close < 0) return found;
    for (const QString& p : filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts))
        if (p.startsWith(QStringLiteral("*.")) && p.size() > 2) found << p.mid(2);
    return found;
}

void QtPlatform::prepare(QColorDialog& dlg, Colour initial) {
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setCurrentColor(qt_colour(initial));
}

void QtPlatform::prepare(QFileDialog& dlg, const SaveDialog& d) {
    dlg.setWindowTitle(q(d.title));
    dlg.setDirectory(q(d.initial_directory));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(q(d.default_extension));
    const QStringList filters = qt_filter(d.filter).split(";;");
    dlg.setNameFilters(filters);
    // The filter of the name proposed (the first one for a name none lists), and the suffix
    // of the filter chosen.
    const QString proposed = q(extension_of(d.file_name).value_or(d.default_extension));
    for (const QString& f : filters)
        if (suffixes(f).contains(proposed, Qt::CaseInsensitive)) {
            dlg.selectNameFilter(f);
            break;
        }
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& f) {
        const QStringList s = suffixes(f);
        if (!s.isEmpty()) dlg.setDefaultSuffix(s.first());
    });
    dlg.selectFile(q(d.file_name));
    dlg.setSizeGripEnabled(true);
}

std::optional<SaveAnswer> QtPlatform::save_dialog(const SaveDialog& d) {
    QFileDialog dlg(parent());
    prepare(dlg, d);
    keep_on_screen(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return SaveAnswer{dlg.selectedFiles().first().toStdString(), chosen_type(dlg)};
}

int QtPlatform::chosen_type(const QFileDialog& dlg) {
    return static_cast<int>(
        std::max<qsizetype>(0, dlg.nameFilters().indexOf(dlg.selectedNameFilter())));
}

void QtPlatform::prepare(QFileDialog& dlg, const OpenDialog& d) {
    dlg.setWindowTitle(translate("Open"));
    dlg.setDirectory(q(d.initial_directory));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(q(d.default_extension));
    // TRANSLATORS: the Open dialog's file types: keep the patterns in parentheses as they are.
    dlg.setNameFilters({translate("Pictures (*.bmp *.png *.jpg *.jpeg)"),
                        translate("Bitmap pictures (*.bmp)"), translate("PNG pictures (*.png)"),
                        translate("JPEG pictures (*.jpg *.jpeg)"), translate("All files (*)")});
    dlg.setSizeGripEnabled(true);
}

std::optional<std::string> QtPlatform::open_dialog(const OpenDialog& d) {
    QFileDialog dlg(parent());
    prepare(dlg, d);
    keep_on_screen(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first().toStdString();
}

void QtPlatform::full_screen() {
    if (window_) window_->full_screen();
}

void QtPlatform::show_window(QWidget& window) {
    window.showFullScreen();
}

void QtPlatform::show_in_window(QWidget& window) {
    window.showNormal();
}

QRect QtPlatform::work_area() const {
    const QScreen* s = screen();
    return s ? s->availableGeometry()
             : QRect(0, 0, screen_logical_width(), screen_logical_height());
}

void QtPlatform::give_focus(Control& c) {
    if (window_) window_->give_focus(c);
}

void QtPlatform::repaint_picture() {
    if (window_) window_->repaint_picture();
}

void QtPlatform::run_aside(const std::function<void()>& work) {
    if (window_)
        window_->run_aside(work);
    else
        work();
}

void QtPlatform::handle_stop() {
    if (window_) window_->handle_stop();
}

void QtPlatform::show(Showing& s) {
    if (window_)
        window_->show(s);
    else
        Platform::show(s);
}

bool QtPlatform::progress(const std::string& text, int done, int total) {
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(parent());
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setWindowTitle(QStringLiteral("Velimo"));
    }
    progress_->setLabelText(q(text));
    progress_->setMaximum(std::max(1, total));
    progress_->setValue(std::clamp(done, 0, std::max(1, total)));
    if (!progress_->isVisible()) {
        progress_->show();
        keep_on_screen(*progress_);
    }
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

void QtPlatform::end_progress() {
    if (!progress_) return;
    progress_.reset();
    // What the box covered is painted again now: without a window manager nothing else
    // would before the next box opens over it.
    if (QWidget* w = parent()) w->repaint();
}

bool QtPlatform::choose_printer(QPrinter& printer, bool& background_as_paper) {
    QPrintDialog dialog(&printer, parent());
    // The picture alone: no page range, no selection, no copies collated by page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The dialog owns its tabs.
    auto* tab = new QWidget(&dialog);
    tab->setWindowTitle(q(translate("Picture")));
    auto* paper = new QCheckBox(q(translate("Print the background colour as the paper's white")));
    paper->setObjectName("background_as_paper");
    paper->setChecked(background_as_paper);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(paper);
    layout->addStretch();
    dialog.setOptionTabs({tab});
    keep_on_screen(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    background_as_paper = paper->isChecked();
    return true;
}

void QtPlatform::print(Printing& p) {
    if (p.width() <= 0 || p.height() <= 0) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Velimo"));
    // The page in the picture's own orientation.
    printer.setPageOrientation(p.width() > p.height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    // A black background would fill the page with ink: by default it is the paper's white.
    bool background_as_paper = p.background() == colours::black;
    if (!choose_printer(printer, background_as_paper)) return;
    print_on(printer, p, background_as_paper);
}

QRect QtPlatform::fitted(QSize picture, QSize page) {
    if (picture.isEmpty() || page.isEmpty()) return {};
    const QSize size = picture.scaled(page, Qt::KeepAspectRatio);
    return QRect(QPoint((page.width() - size.width()) / 2, (page.height() - size.height()) / 2),
                 size);
}

int QtPlatform::scale_for(QSize picture, QSize target, int largest) {
    if (picture.isEmpty()) return 1;
    // The smallest scale whose pixels are at least as many as the page's under the picture.
    const int across = (target.width() + picture.width() - 1) / picture.width();
    const int down = (target.height() + picture.height() - 1) / picture.height();
    return std::clamp(std::max(across, down), 1, std::max(largest, 1));
}

void QtPlatform::print_on(QPrinter& printer, Printing& p, bool background_as_paper) {
    // The page's printable area, in the printer's own pixels.
    const QSize page(printer.width(), printer.height());
    const QRect target = fitted(QSize(p.width(), p.height()), page);
    if (target.isEmpty()) return;
    const int scale = scale_for(QSize(p.width(), p.height()), target.size(), p.largest_scale());
    const Picture* picture = p.picture(scale);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("EPrinterError", translate("The picture could not be printed."));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (background_as_paper) {
        // A copy for the page: the background's pixels white, every other one as it is.
        Picture page_picture = *picture;
        const std::uint32_t background = to_pixel(p.background()) & 0xFFFFFFu;
        const std::uint32_t paper = to_pixel(colours::white);
        for (int y = 0; y < page_picture.height(); ++y) {
            std::uint32_t* row = page_picture.line(y);
            for (int x = 0; x < page_picture.width(); ++x)
                if ((row[x] & 0xFFFFFFu) == background) row[x] = paper;
        }
        painter.drawImage(target, qt_view(page_picture));
    } else {
        painter.drawImage(target, qt_view(*picture));
    }
    painter.end();
}

void QtPlatform::drop_keys() {
    if (window_) window_->drop_keys();
}

void QtPlatform::finish() {
    // Qt closes the windows as the event loop ends: the main window lets it.
    if (window_) window_->confirm_close();
    quit();
}

void QtPlatform::quit() {
    QCoreApplication::quit();
}

}  // namespace velimo
