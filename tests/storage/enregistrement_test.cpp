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
    EXPECT_EQ(d.filtre, "images (*.bmp)|*.bmp");
    EXPECT_EQ(d.nom_fichier, "image_1.bmp");
    EXPECT_EQ(d.titre, " enregistre l'image image_1.bmp");
    // No "." anywhere in the path: ".bmp" is added.
    EXPECT_EQ(lit_bmp(autre.fichier("dessin.bmp")).pixel(5, 6), couleurs::rouge);
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), autre.chemin());
    EXPECT_FALSE(e.masquage.arme);

    // A "." in a directory only, and another extension: the path is kept, the data is BMP.
    const std::string avec_point = autre.fichier("v1.0");
    ::mkdir(avec_point.c_str(), 0755);
    pf.chemins_enregistrement = {avec_point + "/croquis", autre.fichier("essai.png")};
    e.controles.bouton_enregistrer.clic();
    e.controles.bouton_enregistrer.clic();
    EXPECT_EQ(lit_bmp(avec_point + "/croquis").width(), 60);
    EXPECT_EQ(contenu(autre.fichier("essai.png")).substr(0, 2), "BM");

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

}  // namespace
}  // namespace velimo
