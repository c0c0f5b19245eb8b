// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services of the program, with Qt: screen, pointer, cursor, message boxes,
// dialogs, and the window's own services (full screen, focus, repaint, key dropping).
#pragma once

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QProgressDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/audio_output.h"
#include "base/platform.h"

class QColorDialog;
class QPrinter;
class QScreen;
class QFileDialog;
class QWidget;

namespace velimo {

class MainWindow;

class QtPlatform : public Platform {
public:
    // The audio output is the sound module's; the window is attached once it exists.
    explicit QtPlatform(AudioOutput& audio);
    void attach(MainWindow* window) { window_ = window; }
    // The pointer as the window last saw it, in device pixels.
    void pointer_seen(QPoint p) {
        pointer_ = Point{p.x(), p.y()};
        pointer_known_ = true;
    }
    // Wayland lets no client move the pointer nor read it outside its own events, nor move
    // its own windows.
    static bool wayland();

    int screen_width() const override;
    int screen_height() const override;
    int screen_logical_width() const override;
    int screen_logical_height() const override;
    char decimal_separator() const override;
    std::string executable_directory() const override;
    void set_cursor(Cursor c) override;
    Point pointer() const override;
    void set_pointer(Point p) override;
    void message(const std::string& text) override;
    void note(const std::string& text) override;
    // The note showing now; empty when none is.
    QString note_text() const;
    bool question(const std::string& text, const std::string& title) override;
    std::optional<Colour> choose_colour(Colour initial, const std::vector<Colour>& custom) override;
    std::optional<SaveAnswer> save_dialog(const SaveDialog& d) override;
    std::optional<std::string> open_dialog(const OpenDialog& d) override;
    std::optional<std::string> choose_picture(const std::vector<std::string>& paths) override;
    void full_screen() override;
    void give_focus(Control& c) override;
    void repaint_picture() override;
    void handle_stop() override;
    void run_aside(const std::function<void()>& work) override;
    void drop_keys() override;
    void show(Showing& s) override;
    bool progress(const std::string& text, int done, int total) override;
    void end_progress() override;
    void print(Printing& p) override;
    void finish() override;
    AudioOutput& audio() override { return audio_; }

    // Shows the window: full screen in the program.
    virtual void show_window(QWidget& window);
    // Shows the window as a window of its own, framed by the window manager.
    virtual void show_in_window(QWidget& window);
    // Where a window may lie on the window's screen: the screen less the desktop's panels.
    virtual QRect work_area() const;
    // Ends the event loop.
    virtual void quit();
    // The box that shows a failure's text where the window dispatches events.
    virtual void error(const std::string& text);
    // Puts the sixteen custom colours into Qt's colour dialog.
    static void apply_custom_colours(const std::vector<Colour>& custom);
    // A message box lays its whole text out: a text of megabytes (a settings file can put one
    // in a field) is shown by its beginning and its end.
    static QString abbreviate(const std::string& text);
    // The dialogs as the program shows them (Qt's own, whose texts Qt's catalogue translates).
    static void prepare(QColorDialog& dlg, Colour initial);
    static void prepare(QFileDialog& dlg, const SaveDialog& d);
    static void prepare(QFileDialog& dlg, const OpenDialog& d);
    // The place of the type chosen in a save dialog's list, from 0.
    static int chosen_type(const QFileDialog& dlg);
    // The picture on the printer's page: fitted to the printable area, in the middle, at the
    // scale the page's pixels need; with `background_as_paper`, the pixels of the background
    // colour printed as the paper's white (no ink), the picture itself unchanged.
    static void print_on(QPrinter& printer, Printing& p, bool background_as_paper = false);
    // Where a picture of this size lies on a page of that size, fitted whole.
    static QRect fitted(QSize picture, QSize page);
    // The smallest scale (1 to `largest`) that gives the picture as many pixels as the target.
    static int scale_for(QSize picture, QSize target, int largest);
    // "images (*.bmp)|*.bmp" → "images (*.bmp)"
    static QString qt_filter(const std::string& filter);
    // The extensions a dialog's filter lists: "JPEG pictures (*.jpg *.jpeg)" → jpg, jpeg.
    static QStringList suffixes(const QString& filter);

protected:
    QWidget* parent() const;
    // The screen the window is on (before the window, the primary one).
    QScreen* screen() const;
    // Device pixels per logical pixel: the desktop's scale.
    double ratio() const;
    QSize screen_pixels() const;
    // A dialog no larger than the screen, over the window and wholly on the screen.
    void keep_on_screen(QWidget& dialog) const;
    // The desktop's print dialog on this printer (CUPS's printers, or a PDF file); true when
    // the user prints. Its "Picture" tab offers to print the background as the paper's white:
    // `background_as_paper` is the box's state when the dialog opens, then the user's choice.
    virtual bool choose_printer(QPrinter& printer, bool& background_as_paper);
    MainWindow* window_ = nullptr;

private:
    AudioOutput& audio_;
    std::unique_ptr<QProgressDialog> progress_;
    // The note over the window, while it shows, and what hides it.
    QPointer<QLabel> note_;
    QTimer note_timer_;
    bool cursor_forced_ = false;
    Point pointer_;
    bool pointer_known_ = false;
    // The device pixels last measured, and for which screen, logical size and scale.
    mutable struct {
        const QScreen* screen = nullptr;
        QSize logical;
        double ratio = 0;
        QSize pixels;
    } measured_;
};

}  // namespace velimo
