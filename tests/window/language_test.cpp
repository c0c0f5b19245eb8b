// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the language VELIMO_LANGUAGE names (French without it): every caption, option
// and hint of the panels, the help text, the messages and the question, and the dialogs with
// Qt's own texts. ctest runs it in French and in English.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "panel/panel_controls.h"
#include "storage/picture_files.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/main_window.h"
#include "window/qt_platform.h"
#include "window/translations.h"

using namespace velimo;

namespace {

struct Both {
    std::string french, english;
};

// Each control's caption as designed, in both languages.
const std::map<std::string, Both> captions = {
    {"new_black_button", {"New", "New"}},
    {"new_white_button", {"New", "New"}},
    {"pen_swatch", {"<", "<"}},
    {"pen_colour_button", {"crayon", "pen"}},
    {"paint_colour_button", {"peinture", "fill"}},
    {"centre_button", {"Centre", "Centre"}},
    {"save_button", {"Sauve", "Save"}},
    {"open_button", {"Ouvrir", "Open"}},
    {"sweep_button", {"K", "K"}},
    {"stop_button", {"stop", "stop"}},
    {"help_button", {"Aide", "Help"}},
    {"quit_button", {"Quit", "Quit"}},
    {"previous_button", {"F8 <=", "F8 <="}},
    {"next_button", {"F9 =>", "F9 =>"}},
    {"menu_colour_button", {"coul menu", "panel colour"}},
    {"pen_colour_choice", {"Couleur  crayon", "Pen colour"}},
    {"paint_colour_choice", {"Couleur peinture", "Fill colour"}},
    {"colour_type_choice", {"Coul_type", "Colours"}},
    {"symmetry_choice", {"Symétrie", "Symmetry"}},
    {"random_width_box", {"aléatoire", "random"}},
    {"shadow_1_box", {"ombre 1", "shadow 1"}},
    {"shadow_2_box", {"ombre 2", "shadow 2"}},
    {"spiral_box", {"Spirale", "Spiral"}},
    {"auto_hide_box", {"Menu disparait automatiquement", "Panel hides by itself"}},
    {"centre_prompt", {"Clique au centre", "Click the centre"}},
    {"petals_caption", {"nb de pétales", "petals"}},
    {"thickness_caption", {"épaisseur", "width"}},
    {"spiral_caption", {"tour(s) f =", "turns, factor"}},
    {"clones_caption", {"clones", "clones"}},
    {"directory_label", {"répertoire", "folder"}},
    {"progress_x", {"X", "X"}},
    {"progress_y", {"Y", "Y"}},
    {"version_label", {"Velimo v2.0", "Velimo v2.0"}},
};

struct BothLists {
    std::vector<std::string> french, english;
};

const std::map<std::string, BothLists> options = {
    {"paint_mode_choice",
     {{"dessiner", "peind tant que", "peind j'usqu'à"}, {"draw", "fill area", "fill to edge"}}},
    {"pen_colour_choice", {{"aléatoire", "choisie"}, {"random", "chosen"}}},
    {"paint_colour_choice", {{"aléatoire", "choisie"}, {"random", "chosen"}}},
    {"colour_type_choice",
     {{"normale", "vive", "dégradé", "gris"}, {"normal", "bright", "gradient", "grey"}}},
    {"stroke_kind_choice",
     {{"crayon", "lignes", "éventail", "points", "losanges", "délié elliptique"},
      {"freehand", "lines", "fan", "dots", "lozenges", "elliptic curve"}}},
    {"symmetry_choice",
     {{"rosace", "vitrail", "miroir vertical", "4 quarts", "unique", "miroir horizontal",
       "kaléidoscope", "carreaux"},
      {"rosette", "stained glass", "vertical mirror", "4 quarters", "single", "horizontal mirror",
       "kaleidoscope", "tiles"}}},
};

const std::map<std::string, Both> hints = {
    {"tool_panel",
     {"click droit pour changer la couleur  du menu ", "right click to change the panel's colour"}},
    {"gradient_origin_button", {"couleur d'origine du dégradé", "first colour of the gradient"}},
    {"centre_button", {"choisir le centre (C)", "choose the centre (C)"}},
    {"sweep_button", {"coloriage aléatoire", "colour everything at random"}},
    {"previous_button", {"Ctrl + Z", "Ctrl + Z"}},
    {"next_button", {"Ctrl +Maj + Z", "Ctrl + Shift + Z"}},
    {"menu_colour_button",
     {"modifie le fond de la palette d'outils", "changes the tool panel's background"}},
    {"shadow_width_field", {"largeur de l'ombre", "width of the shadow"}},
    {"random_width_box", {"épaisseur variable des tracés", "strokes of varying width"}},
    {"shadow_1_box",
     {"ombre dégradée => valeur", "graded shadow, as wide as the number on the right"}},
    {"shadow_2_box",
     {"ombre dégradée => valeur", "graded shadow, as wide as the number on the right"}},
    {"pen_mode_list",
     {"Choix du mode de tracé parmi 16   (1..90qsdfgh)  sans menu)",
      "Choose one of the 16 pen modes (keys 1 to 0 and q s d f g h while the panel is hidden)"}},
    {"generic_name_field", {"nom générique des images  ", "name proposed for the pictures saved"}},
    {"directory_label",
     {"répertoire de la dernière images enregistrée ", "folder of the last picture saved"}},
};

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    bool english_ = false;
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_;

    const std::string& in_language(const Both& b) const { return english_ ? b.english : b.french; }

    // Every text a dialog shows: its title, its buttons' and labels' texts.
    static QStringList texts(QWidget& w) {
        QStringList t{w.windowTitle()};
        for (auto* b : w.findChildren<QAbstractButton*>()) t << b->text();
        for (auto* l : w.findChildren<QLabel*>()) t << l->text();
        return t;
    }

private slots:
    void initTestCase() {
        const char* language = std::getenv("VELIMO_LANGUAGE");
        english_ = language && std::string_view(language) == "en";
        if (language) use_language(language);
        load_qt_translations(*qApp);
        dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(1920, 1080, dir_->path());
        window_ = std::make_unique<MainWindow>(*pf_);
        window_->start();
    }
    void cleanupTestCase() { window_.reset(); }

    void everyCaptionOptionAndHint() {
        const PanelControls design;  // the captions as designed, before start-up
        int seen_captions = 0, seen_options = 0, seen_hints = 0;
        for (const Control* c : design.tool_panel.children) {
            const QByteArray what = QByteArray::fromStdString(c->name());
            if (c->kind() != ControlKind::field && !c->caption().empty()) {
                const auto found = captions.find(c->name());
                QVERIFY2(found != captions.end(), what + " \"" + c->caption().c_str() + "\"");
                QCOMPARE(c->caption(), in_language(found->second));
                ++seen_captions;
            }
            if (c->kind() == ControlKind::options) {
                const auto found = options.find(c->name());
                QVERIFY2(found != options.end(), what);
                QCOMPARE(static_cast<const OptionGroup*>(c)->options,
                         english_ ? found->second.english : found->second.french);
                ++seen_options;
            }
            if (!c->hint.empty()) {
                const auto found = hints.find(c->name());
                QVERIFY2(found != hints.end(), what + " \"" + c->hint.c_str() + "\"");
                QCOMPARE(c->hint, in_language(found->second));
                ++seen_hints;
            }
        }
        QCOMPARE(design.tool_panel.hint, in_language(hints.at("tool_panel")));
        QCOMPARE(seen_captions, static_cast<int>(captions.size()));
        QCOMPARE(seen_options, static_cast<int>(options.size()));
        QCOMPARE(seen_hints + 1, static_cast<int>(hints.size()));
        // The pen-mode list: in French the names it has always had ("pmCopy"…), in English
        // the operations' names.
        const auto& modes = design.pen_mode_list.lines;
        QCOMPARE(modes.size(), std::size_t(16));
        QCOMPARE(modes[0], english_ ? " 1 Copy            The pen's colour"
                                    : " 1 pmCopy        La couleur du crayon, spécifiée par la "
                                      "propriété Color");
        QCOMPARE(modes[5],
                 english_ ? " 6 Black           Always black" : " 6 pmBlack       Toujours noir");
        QCOMPARE(modes[15], english_ ? "16 Xnor            The inverse of Xor: the colours in "
                                       "either the pen or the picture, not both"
                                     : "16 pmNotXor      Inverse de pmXor: combinaison des "
                                       "couleurs appartenant soit au crayon, soit à "
                                       "l'arrière-plan du canevas, mais pas aux deux}");
        for (std::size_t k = 0; k < modes.size(); ++k)
            QVERIFY2((modes[k].find(" pm") == std::string::npos) == english_, modes[k].c_str());
        const auto& help = design.help_text_area.lines;
        QCOMPARE(help.size(), std::size_t(25));
        QCOMPARE(help[0], english_ ? "  F1: show or hide this help, Escape: close it"
                                   : "  F1 : montrer ou cacher cette aide, Echap : la fermer");
        QCOMPARE(help[11], english_ ? "R: replay the making of the picture; Ctrl+P: print it"
                                    : "R : revoir la création du dessin ; Ctrl+P : l'imprimer");
        QCOMPARE(help[24], english_ ? "  x,X   => pen width - 4" : "  x,X   => taille crayon - 4");
        QCOMPARE(help[12], english_ ? "Shift+R: draw it all again in the symmetry on the panel"
                                    : "Maj+R : tout redessiner dans la symétrie du panneau");
        // How to draw with fingers and a pen.
        QCOMPARE(help[13], english_
                               ? "Fingers: one stroke each; a pen, wider as it presses harder;"
                               : "Doigts : un trait chacun ; le stylet, plus large s'il appuie");
        // The keys are the same in every language, and the English help says so.
        if (english_) QCOMPARE(help[1], "The keys are the same in every language.");
    }

    // The help text shows whole in its box: each of its lines on one line, none below the
    // box's bottom.
    void theHelpFitsItsBox() {
        window_->editor().toggle_help();
        QCoreApplication::processEvents();
        auto* text = window_->help_panel()->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        QTextDocument* d = text->document();
        int lines = 0;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
        QCOMPARE(lines, d->blockCount());
        QTextCursor end(d->lastBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        const QRect last = text->cursorRect(end);
        QVERIFY2(last.bottom() < text->viewport()->height(),
                 QByteArray::number(last.bottom()) +
                     " >= " + QByteArray::number(text->viewport()->height()));
        window_->editor().close_help();
    }

    void messagesAndTheQuestion() {
        pf_->errors.clear();
        window_->execute([] { throw conversion_error("abc"); });
        // A picture file's message names it and says why.
        const std::string empty = dir_->file("vide.png"), photo = dir_->file("photo.png");
        test::write(empty, "");
        test::write(photo, "\xFF\xD8\xFF\xE0 une photo");
        for (const std::string& path : {empty, photo})
            window_->execute([&] { read_picture(path, colours::black); });
        window_->execute([&] { write_picture(Picture(4, 4), dir_->file("dessin.gif"), false); });
        const std::vector<std::string> errors =
            english_
                ? std::vector<std::string>{"'abc' is not a valid whole number",
                                           "Invalid PNG picture: the file " + empty + " is empty.",
                                           "Invalid PNG picture: the file " + photo +
                                               " is not a PNG picture but a JPEG one.",
                                           "Cannot save " + dir_->file("dessin.gif") +
                                               ": the name of a picture ends in .bmp, .png, .jpg "
                                               "or .jpeg, that of a film in .mp4 or .webm."}
                : std::vector<std::string>{
                      "'abc' n'est pas une valeur entière correcte",
                      "Image PNG incorrecte : le fichier " + empty + " est vide.",
                      "Image PNG incorrecte : le fichier " + photo +
                          " n'est pas une image PNG mais une image JPEG.",
                      "Impossible d'enregistrer " + dir_->file("dessin.gif") +
                          " : le nom d'une image finit par .bmp, .png, .jpg ou .jpeg, celui "
                          "d'un film par .mp4 ou .webm."};
        QCOMPARE(pf_->errors, errors);
        // The centre's prompt.
        window_->editor().controls().centre_button.click();
        QCOMPARE(window_->editor().controls().centre_prompt.caption(),
                 english_ ? "click the centre" : "clik au centre");
        pf_->answers = {false};
        QCloseEvent refusal;
        QApplication::sendEvent(window_.get(), &refusal);
        QCOMPARE(pf_->questions, std::vector<std::string>{english_ ? "Confirmation: Quit?"
                                                                   : "Confirmation: Quitter ?"});
    }

    void dialogsWithQtsOwnTexts() {
        QColorDialog colour;
        QtPlatform::prepare(colour, 0x336699);
        colour.show();
        const QStringList c = texts(colour);
        for (const char* expected :
             english_ ? std::vector<const char*>{"Select Color", "&Basic colors", "Cancel"}
                      : std::vector<const char*>{"Sélectionner une couleur", "Couleurs de &base",
                                                 "Annuler"})
            QVERIFY2(c.contains(QString::fromUtf8(expected)), expected);

        QFileDialog open;
        QtPlatform::prepare(open, OpenDialog{});
        open.show();
        const QStringList o = texts(open);
        for (const char* expected : english_
                                        ? std::vector<const char*>{"Open", "&Open", "Cancel"}
                                        : std::vector<const char*>{"Ouvrir", "&Ouvrir", "Annuler"})
            QVERIFY2(o.contains(QString::fromUtf8(expected)), expected);
        const QStringList filters =
            english_ ? QStringList{"Pictures (*.bmp *.png *.jpg *.jpeg)", "Bitmap pictures (*.bmp)",
                                   "PNG pictures (*.png)", "JPEG pictures (*.jpg *.jpeg)",
                                   "All files (*)"}
                     : QStringList{"Images (*.bmp *.png *.jpg *.jpeg)", "Images bitmap (*.bmp)",
                                   "Images PNG (*.png)", "Images JPEG (*.jpg *.jpeg)",
                                   "Tous les fichiers (*)"};
        QCOMPARE(open.nameFilters(), filters);

        // Ctrl+P's print dialog is Qt's too.
        QPrinter printer;
        QPrintDialog print(&printer);
        print.show();
        const QStringList p = texts(print);
        for (const char* expected :
             english_ ? std::vector<const char*>{"Print", "&Print", "Cancel"}
                      : std::vector<const char*>{"Imprimer", "Im&primer", "Annuler"})
            QVERIFY2(p.contains(QString::fromUtf8(expected)), expected);
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
