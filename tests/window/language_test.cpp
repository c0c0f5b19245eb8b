// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the language VELIMO_LANGUAGE names (French without it): every caption, option
// and hint of the panels, the help text, the messages and the question, and the dialogs with
// Qt's own texts. ctest runs it in every language of po/LINGUAS: French and English against
// the texts as designed, the others against their catalogue (po/<language>.po, its words for
// the everyday actions not English ones).
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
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
#include "formats/picture_files.h"
#include "panel/panel_controls.h"
#include "panel/texts.h"
#include "support/help_fit.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/main_window.h"
#include "window/qt_platform.h"
#include "window/translations.h"
#include "window/widgets.h"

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
    std::string language_ = "fr";
    bool designed() const { return language_ == "fr" || language_ == "en"; }
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_;

    // The text as designed in French and English, else the catalogue's translation of the
    // English text.
    std::string in_language(const Both& b) const {
        if (designed()) return english_ ? b.english : b.french;
        return translate_in(language_, b.english.c_str());
    }
    std::string in_language(const std::string& english) const {
        return translate_in(language_, english.c_str());
    }
    std::vector<std::string> in_language(const BothLists& b) const {
        if (designed()) return english_ ? b.english : b.french;
        std::vector<std::string> t;
        for (const std::string& e : b.english) t.push_back(in_language(e));
        return t;
    }
    // The window's control of that name.
    const Control* control_named(const std::string& name) const {
        for (const Control* c : window_->editor().controls().tool_panel.children)
            if (c->name() == name) return c;
        return nullptr;
    }
    // The text the window shows for a control: a button's, a label's, a frame's title.
    static std::string shown(QWidget* w) {
        if (auto* b = qobject_cast<ButtonView*>(w)) return b->caption().toStdString();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
        return {};
    }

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
        if (language) language_ = language;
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
                // The window shows it as it is (but for the labels whose text the program
                // changes once started: the centre's prompt, the pointer's position X and Y,
                // the folder of the pictures).
                if (c->name() != "centre_prompt" && c->name() != "progress_x" &&
                    c->name() != "progress_y" && c->name() != "directory_label")
                    QVERIFY2(shown(window_->widget(*control_named(c->name()))) ==
                                 in_language(found->second),
                             what + " shows \"" +
                                 shown(window_->widget(*control_named(c->name()))).c_str() + "\"");
                ++seen_captions;
            }
            if (c->kind() == ControlKind::options) {
                const auto found = options.find(c->name());
                QVERIFY2(found != options.end(), what);
                const std::vector<std::string> expected = in_language(found->second);
                QCOMPARE(static_cast<const OptionGroup*>(c)->options, expected);
                auto* view = qobject_cast<OptionsView*>(window_->widget(*control_named(c->name())));
                QVERIFY2(view, what);
                for (std::size_t k = 0; k < expected.size(); ++k)
                    QCOMPARE(view->button(static_cast<int>(k))->text().toStdString(), expected[k]);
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
        const auto& modes = design.pen_mode_list.lines;
        const auto& help = design.help_text_area.lines;
        if (!designed()) {
            // The desktop's everyday words are the language's own, not English's.
            for (const char* everyday : {"New", "Save", "Open", "Help", "Quit", "Symmetry",
                                         "Spiral", "petals", "width", "folder"})
                QVERIFY2(in_language(std::string(everyday)) != everyday, everyday);
            // Each pen mode and the help text from the catalogue, translated.
            QCOMPARE(modes.size(), pen_mode_lines.size());
            for (std::size_t k = 0; k < modes.size(); ++k) {
                QCOMPARE(modes[k], std::string(translate_in(language_, pen_mode_lines[k].text)));
                QVERIFY2(modes[k] != pen_mode_lines[k].text, modes[k].c_str());
            }
            const std::string help_text = translate_in(language_, help_panel_text);
            QVERIFY(help_text != help_panel_text);
            std::vector<std::string> help_lines;
            for (std::size_t start = 0;;) {
                const std::size_t end = help_text.find('\n', start);
                help_lines.push_back(help_text.substr(start, end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            QCOMPARE(help, help_lines);
            return;
        }
        // The pen-mode list: in French the names it has always had ("pmCopy"…), in English
        // the operations' names.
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
        const QByteArray fault = test::help_box_fault(*window_);
        QVERIFY2(fault.isEmpty(), fault);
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
        // In another language, its catalogue's sentences, put together as the program does.
        auto t = [&](const char* english) { return std::string(translate_in(language_, english)); };
        const std::string invalid_png = t("Invalid PNG picture");
        const std::vector<std::string> translated{
            fill(t("'%1' is not a valid whole number"), {"abc"}),
            fill(t("%1: %2"), {invalid_png, fill(t("the file %1 is empty."), {empty})}),
            fill(t("%1: %2"), {invalid_png, fill(t("the file %1 is not a %2 picture but a %3 one."),
                                                 {photo, "PNG", "JPEG"})}),
            fill(t("Cannot save %1: the name of a picture ends in .bmp, .png, .jpg or .jpeg, that "
                   "of a film in .mp4 or .webm."),
                 {dir_->file("dessin.gif")})};
        if (!designed()) QVERIFY(invalid_png != "Invalid PNG picture");
        const std::vector<std::string> errors =
            !designed() ? translated
            : english_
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
                 !designed() ? t("click the centre")
                 : english_  ? "click the centre"
                             : "clik au centre");
        pf_->answers = {false};
        QCloseEvent refusal;
        QApplication::sendEvent(window_.get(), &refusal);
        QCOMPARE(pf_->questions,
                 std::vector<std::string>{!designed() ? t("Confirmation") + ": " + t("Quit?")
                                          : english_  ? "Confirmation: Quit?"
                                                      : "Confirmation: Quitter ?"});
        if (!designed()) QVERIFY(t("Quit?") != "Quit?");
    }

    void dialogsWithQtsOwnTexts() {
        if (!designed()) {
            theDialogsInQtsCatalogue();
            return;
        }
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

private:
    // In a language other than French and English: Qt's own texts from its catalogue
    // (qtbase_<language>.qm), none left in English, and the file types from Velimo's.
    void theDialogsInQtsCatalogue() {
        struct QtText {
            const char* context;
            const char* english;
        };
        const auto check = [](QWidget& dialog, std::initializer_list<QtText> expected) {
            const QStringList shown = texts(dialog);
            for (const QtText& e : expected) {
                const QString translated = QCoreApplication::translate(e.context, e.english);
                QVERIFY2(translated != QLatin1String(e.english), e.english);
                QVERIFY2(shown.contains(translated), qPrintable(translated));
                QVERIFY2(!shown.contains(QLatin1String(e.english)), e.english);
            }
        };
        QColorDialog colour;
        QtPlatform::prepare(colour, 0x336699);
        colour.show();
        check(colour, {{"QColorDialog", "Select Color"},
                       {"QColorDialog", "&Basic colors"},
                       {"QPlatformTheme", "Cancel"}});
        QFileDialog open;
        QtPlatform::prepare(open, OpenDialog{});
        open.show();
        check(open, {{"QFileDialog", "&Open"}, {"QPlatformTheme", "Cancel"}});
        QVERIFY(texts(open).contains(QString::fromUtf8(translate_in(language_, "Open"))));
        QStringList filters;
        for (const char* f :
             {"Pictures (*.bmp *.png *.jpg *.jpeg)", "Bitmap pictures (*.bmp)",
              "PNG pictures (*.png)", "JPEG pictures (*.jpg *.jpeg)", "All files (*)"})
            filters << QString::fromUtf8(translate_in(language_, f));
        QCOMPARE(open.nameFilters(), filters);
        QVERIFY(filters.back() != "All files (*)");
        QPrinter printer;
        QPrintDialog print(&printer);
        print.show();
        check(print, {{"QPrintDialog", "Print"}, {"QPlatformTheme", "Cancel"}});
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
