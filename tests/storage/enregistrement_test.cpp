#include <gtest/gtest.h>
#include <sys/stat.h>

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

class Enregistrement : public test::EditeurFixture {
protected:
    test::RepertoireTemporaire images;
    void SetUp() override {
        demarre(60, 40);
        e.Label_rep.set_caption(images.chemin());
    }
};

TEST_F(Enregistrement, FreeNamesFillTheGapsFirst) {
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
        e.Label_rep.set_caption(d.chemin());
        for (const auto& f : c.fichiers) ecrit(d.fichier(f), "x");
        EXPECT_EQ(e.nom_libre(c.generique), c.attendu);
    }
    EXPECT_TRUE(pf.messages.empty());
    // A free generic name is proposed after a message naming the path tested.
    e.Label_rep.set_caption(images.chemin());
    EXPECT_EQ(e.nom_libre("image.bmp"), "image.bmp");
    EXPECT_EQ(pf.messages,
              (std::vector<std::string>{images.fichier("image.bmp") + " n'existe pas!"}));
}

TEST_F(Enregistrement, SaveProposesAFreeNameAndRemembersTheDirectory) {
    ecrit(images.fichier("image.bmp"), "x");
    test::RepertoireTemporaire autre;
    pf.chemins_enregistrement = {autre.fichier("dessin")};
    e.masquage_arme = true;
    e.image.set_pixel(5, 6, clRed);
    e.Panel7.click();
    ASSERT_EQ(pf.enregistrements.size(), 1u);
    const DialogueEnregistrement& d = pf.enregistrements[0];
    EXPECT_EQ(d.repertoire_initial, images.chemin());
    EXPECT_EQ(d.extension_defaut, "bmp");
    EXPECT_EQ(d.filtre, "images (*.bmp)|*.bmp");
    EXPECT_EQ(d.nom_fichier, "image_1.bmp");
    EXPECT_EQ(d.titre, " enregistre l'image image_1.bmp");
    // No "." anywhere in the path: ".bmp" is added.
    EXPECT_EQ(lit_bmp(autre.fichier("dessin.bmp")).Pixels(5, 6), clRed);
    EXPECT_EQ(e.Label_rep.caption(), autre.chemin());
    EXPECT_FALSE(e.masquage_arme);

    // A "." in a directory only, and another extension: the path is kept, the data is BMP.
    const std::string avec_point = autre.fichier("v1.0");
    ::mkdir(avec_point.c_str(), 0755);
    pf.chemins_enregistrement = {avec_point + "/croquis", autre.fichier("essai.png")};
    e.Panel7.click();
    e.Panel7.click();
    EXPECT_EQ(lit_bmp(avec_point + "/croquis").width(), 60);
    EXPECT_EQ(contenu(autre.fichier("essai.png")).substr(0, 2), "BM");

    // Cancelled: nothing saved, the directory kept, the auto-hide disarmed all the same.
    e.masquage_arme = true;
    e.Panel7.click();
    EXPECT_EQ(e.Label_rep.caption(), autre.chemin());
    EXPECT_FALSE(e.masquage_arme);
}

TEST_F(Enregistrement, AFailedSaveIsReportedAndChangesNothing) {
    pf.chemins_enregistrement = {images.fichier("absent/image.bmp")};
    e.masquage_arme = true;
    try {
        e.Panel7Click();
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()),
                  "Impossible de créer le fichier " + images.fichier("absent/image.bmp"));
    }
    EXPECT_EQ(e.Label_rep.caption(), images.chemin());
    EXPECT_TRUE(e.masquage_arme);
    // Over a picture in a read-only directory: the old file stays whole.
    ecrit_bmp(Picture(8, 8, clAqua), images.fichier("ancien.bmp"));
    const std::string avant = contenu(images.fichier("ancien.bmp"));
    ::chmod(images.chemin().c_str(), 0555);
    pf.chemins_enregistrement = {images.fichier("ancien.bmp")};
    EXPECT_EXIT(
        {
            test::sans_privileges();
            try {
                e.Panel7Click();
            } catch (const Erreur&) {
                ::_exit(contenu(images.fichier("ancien.bmp")) == avant ? 0 : 1);
            }
            ::_exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Enregistrement, OpenDrawsTheFileAtTheTopLeftAndKeepsTheSize) {
    ecrit_bmp(Picture(10, 5, clAqua), images.fichier("petit.bmp"));
    ecrit_bmp(Picture(100, 100, clRed), images.fichier("grand.bmp"));
    ecrit(images.fichier("faux.bmp"), "GIF89a pas une image");
    pf.chemins_ouverture = {images.fichier("petit.bmp"), std::nullopt, images.fichier("faux.bmp"),
                            images.fichier("grand.bmp")};
    e.Panel5.click();
    EXPECT_EQ(pf.ouvertures[0].repertoire_initial, images.chemin());
    EXPECT_EQ(pf.ouvertures[0].extension_defaut, "bmp");
    EXPECT_EQ(test::compte(e.image, clAqua), 50);
    e.Panel5.click();  // cancelled
    EXPECT_EQ(test::compte(e.image, clAqua), 50);
    try {
        e.Panel5Click();
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "Image bitmap incorrecte");
    }
    EXPECT_EQ(test::compte(e.image, clAqua), 50);
    e.Panel5.click();
    EXPECT_EQ(test::compte(e.image, clRed), 60 * 40);
    EXPECT_EQ(e.image.width(), 60);
    EXPECT_EQ(e.hist_dernier, -1);
    EXPECT_EQ(e.Label_rep.caption(), images.chemin());
}

}  // namespace
}  // namespace velimo
