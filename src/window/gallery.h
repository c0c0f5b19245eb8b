// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery: the class folder's pictures as large thumbnails, a page at a time, in a box
// over the picture, for children who cannot read names. Arrows, the Left and Right keys or a
// swipe turn the page; a click or a tap on a thumbnail chooses its picture; Escape or a click
// outside the box closes it. Thumbnails are made on other threads, for the page shown only;
// a file that does not read is a crossed tile.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QThreadPool>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velimo {

class Gallery : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 4, kRows = 3, kPerPage = kColumns * kRows;

    // Over `over`'s window, covering it.
    Gallery(QWidget& over, std::vector<std::string> paths);
    ~Gallery() override;

    // Shows the box until a picture is chosen (its path) or the box is closed (nothing).
    std::optional<std::string> choose();

    // ---- For tests and benchmarks ----
    int page() const { return page_; }
    int pages() const;
    // The path of the n-th tile of the page shown, and where it lies in the gallery.
    const std::string& path_on_page(int n) const;
    int tiles_on_page() const;
    QRect tile(int n) const;
    QRect box() const;
    QRect previous_arrow() const;
    QRect next_arrow() const;
    // The thumbnails of the page shown, made or crossed so far; the bytes they hold.
    int ready() const { return static_cast<int>(thumbnails_.size() + crossed_.size()); }
    bool crossed(int n) const { return crossed_.contains(n); }
    std::size_t thumbnail_bytes() const;
    void turn(int pages);
    // Starts making the page's thumbnails (choose() does it first).
    void load_page();

signals:
    // Every thumbnail of the page shown is made or crossed.
    void page_ready();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void arrived(int generation, int n, QImage thumbnail);

    std::vector<std::string> paths_;
    int page_ = 0;
    // Each page's loads count: what arrives for another page is dropped.
    int generation_ = 0;
    std::map<int, QImage> thumbnails_;
    std::set<int> crossed_;
    std::optional<std::string> chosen_;
    QPoint pressed_at_;
    bool pressed_ = false;
    QThreadPool pool_;
};

}  // namespace velimo
