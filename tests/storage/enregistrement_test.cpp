// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/privileges.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::contenu;
using test::ecrit;

class SavingAndOpening : public test::EditeurFixture {
protected:
    test::RepertoireTemporaire images;
    void SetUp() override {
        demarre(60, 40);
        e.controles.etiquette_repertoire.set_libelle(images.chemin());
    }
};

TEST_F(SavingAndOpening, FreeNamesFillTheGapsFirst) {
    struct Cas {
        std::vector<std::string> fichiers;
        std::string generique, attendu;
    };
    const std::vector<Cas> cas = {
        {{"image.bmp", "image_1.bmp", "image_3.bmp"}, "image.bmp", "image_2.bmp"},
        {{"croquis"}, "croquis", "croquis_1"},
        {{"a.b.bmp"}, "a.b.bmp", "a.b_1.bmp"},
        {{"x.y"}, "x.y", "x_1.y"},
    };
    for (const auto& c : cas) {
        test::RepertoireTemporaire d;
        e.controles.etiquette_repertoire.set_libelle(d.chemin());
        for (const auto& f : c.fichiers) ecrit(d.fichier(f), "x");
        EXPECT_EQ(e.enregistrement.nom_libre(c.generique), c.attendu);
    }
    EXPECT_TRUE(pf.messages.empty());
    // A free generic name is proposed after a message naming the path tested.
    e.controles.etiquette_repertoire.set_libelle(images.chemin());
    EXPECT_EQ(e.enregistrement.nom_libre("image.bmp"), "image.bmp");
    EXPECT_EQ(pf.messages,
              (std::vector<std::string>{images.fichier("image.bmp") + " n'existe pas!"}));
}

TEST_F(SavingAndOpening, SaveProposesAFreeNameAndRemembersTheDirectory) {
    ecrit(images.fichier("image.bmp"), "x");
    test::RepertoireTemporaire autre;
    pf.chemins_enregistrement = {autre.fichier("dessin")};
    e.masquage.arme = true;
    e.image.set_pixel(5, 6, couleurs::rouge);
    e.controles.bouton_enregistrer.clic();
    ASSERT_EQ(pf.enregistrements.size(), 1u);
    const DialogueEnregistrement& d = pf.enregistrements[0];
    EXPECT_EQ(d.repertoire_initial, images.chemin());
    EXPECT_EQ(d.extension_defaut, "bmp");
    EXPECT_EQ(d.filtre, "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png");
    EXPECT_EQ(d.nom_fichier, "image_1.bmp");
    EXPECT_EQ(d.titre, " enregistre l'image image_1.bmp");
    // No "." anywhere in the path: ".bmp" is added.
    EXPECT_EQ(lit_bmp(autre.fichier("dessin.bmp")).pixel(5, 6), couleurs::rouge);
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), autre.chemin());
    EXPECT_FALSE(e.masquage.arme);

    // A "." in a directory only, and another extension: the path is kept, the data is BMP.
    const std::string avec_point = autre.fichier("v1.0");
    ::mkdir(avec_point.c_str(), 0755);
    pf.chemins_enregistrement = {avec_point + "/croquis", autre.fichier("essai.jpg")};
    e.controles.bouton_enregistrer.clic();
    e.controles.bouton_enregistrer.clic();
    EXPECT_EQ(lit_bmp(avec_point + "/croquis").width(), 60);
    EXPECT_EQ(contenu(autre.fichier("essai.jpg")).substr(0, 2), "BM");

    // Cancelled: nothing saved, the directory kept, the auto-hide disarmed all the same.
    e.masquage.arme = true;
    e.controles.bouton_enregistrer.clic();
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), autre.chemin());
    EXPECT_FALSE(e.masquage.arme);
}

TEST_F(SavingAndOpening, AFailedSaveIsReportedAndChangesNothing) {
    pf.chemins_enregistrement = {images.fichier("absent/image.bmp")};
    e.masquage.arme = true;
    try {
        e.controles.bouton_enregistrer.clic();
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()),
                  "Impossible de créer le fichier " + images.fichier("absent/image.bmp"));
    }
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), images.chemin());
    EXPECT_TRUE(e.masquage.arme);
    // Over a picture in a read-only directory: the old file stays whole.
    ecrit_bmp(Picture(8, 8, couleurs::aqua), images.fichier("ancien.bmp"));
    const std::string avant = contenu(images.fichier("ancien.bmp"));
    ::chmod(images.chemin().c_str(), 0555);
    pf.chemins_enregistrement = {images.fichier("ancien.bmp")};
    EXPECT_EXIT(
        {
            test::sans_privileges();
            try {
                e.controles.bouton_enregistrer.clic();
            } catch (const Erreur&) {
                ::_exit(contenu(images.fichier("ancien.bmp")) == avant ? 0 : 1);
            }
            ::_exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SavingAndOpening, OpenDrawsTheFileAtTheTopLeftAndKeepsTheSize) {
    ecrit_bmp(Picture(10, 5, couleurs::aqua), images.fichier("petit.bmp"));
    ecrit_bmp(Picture(100, 100, couleurs::rouge), images.fichier("grand.bmp"));
    ecrit(images.fichier("faux.bmp"), "GIF89a pas une image");
    pf.chemins_ouverture = {images.fichier("petit.bmp"), std::nullopt, images.fichier("faux.bmp"),
                            images.fichier("grand.bmp")};
    e.controles.bouton_ouvrir.clic();
    EXPECT_EQ(pf.ouvertures[0].repertoire_initial, images.chemin());
    EXPECT_EQ(pf.ouvertures[0].extension_defaut, "bmp");
    EXPECT_EQ(test::compte(e.image, couleurs::aqua), 50);
    e.controles.bouton_ouvrir.clic();  // cancelled
    EXPECT_EQ(test::compte(e.image, couleurs::aqua), 50);
    try {
        e.enregistrement.ouvre();
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "Image bitmap incorrecte");
    }
    EXPECT_EQ(test::compte(e.image, couleurs::aqua), 50);
    e.controles.bouton_ouvrir.clic();
    EXPECT_EQ(test::compte(e.image, couleurs::rouge), 60 * 40);
    EXPECT_EQ(e.image.width(), 60);
    EXPECT_EQ(e.historique.dernier, -1);
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), images.chemin());
}

TEST_F(SavingAndOpening, PngBesideBmp) {
    const Picture dessin = test::picture_aleatoire(60, 40, 5);
    e.image.draw(0, 0, dessin);
    // A ".png" name in any case writes PNG, opaque, 8 bits per channel, read back pixel for
    // pixel; the free-name rule works for it too.
    ecrit(images.fichier("dessin.png"), "x");
    e.controles.champ_nom_generique.set_texte("dessin.png");
    pf.chemins_enregistrement = {images.fichier("DESSIN_1.PNG")};
    e.controles.bouton_enregistrer.clic();
    EXPECT_EQ(pf.enregistrements.back().nom_fichier, "dessin_1.png");
    const std::string octets = contenu(images.fichier("DESSIN_1.PNG"));
    ASSERT_GT(octets.size(), 26u);
    EXPECT_EQ(octets.substr(1, 3), "PNG");
    EXPECT_EQ(int(octets[24]), 8);  // bit depth
    EXPECT_EQ(int(octets[25]), 2);  // colour type: RGB, no alpha
    e.image.draw(0, 0, Picture(60, 40, couleurs::noir));
    pf.chemins_ouverture = {images.fichier("DESSIN_1.PNG")};
    e.controles.bouton_ouvrir.clic();
    EXPECT_EQ(test::differences(e.image, dessin), 0);
    EXPECT_EQ(pf.ouvertures.back().extension_defaut, "bmp");

    // A PNG with alpha opens as if drawn on the picture's background.
    QImage transparente(2, 1, QImage::Format_ARGB32);
    transparente.setPixel(0, 0, qRgba(255, 0, 0, 255));
    transparente.setPixel(1, 0, qRgba(255, 0, 0, 0));
    ASSERT_TRUE(transparente.save(QString::fromStdString(images.fichier("trou.png")), "PNG"));
    e.feuille.fond = couleurs::blanc;
    pf.chemins_ouverture = {images.fichier("trou.png")};
    e.controles.bouton_ouvrir.clic();
    EXPECT_EQ(e.image.pixel(0, 0), couleurs::rouge);
    EXPECT_EQ(e.image.pixel(1, 0), couleurs::blanc);

    // What does not read: each format its own message; a ".bmp" name keeps the old rules.
    const Picture avant = e.image;
    ecrit(images.fichier("faux.png"), "BM pas une image");
    std::filesystem::copy_file(images.fichier("trou.png"), images.fichier("png.bmp"));
    for (auto [nom, message] :
         std::vector<std::pair<std::string, std::string>>{{"faux.png", "Image PNG incorrecte"},
                                                          {"absent.png", "Image PNG incorrecte"},
                                                          {"png.bmp", "Image bitmap incorrecte"}}) {
        pf.chemins_ouverture = {images.fichier(nom)};
        try {
            e.controles.bouton_ouvrir.clic();
            ADD_FAILURE() << nom;
        } catch (const Erreur& err) {
            EXPECT_EQ(err.texte(), message) << nom;
        }
    }
    EXPECT_EQ(test::differences(e.image, avant), 0);
}

}  // namespace
}  // namespace velimo
