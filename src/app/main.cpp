#include <QApplication>
#include <QStyleFactory>

#include "sound/sortie_alsa.h"
#include "window/fenetre_principale.h"
#include "window/plateforme_qt.h"
#include "window/traductions.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setApplicationName("Velimo");
    velimo::charge_traductions_qt(app);
    velimo::SortieAlsa audio("default");
    velimo::PlateformeQt plateforme(audio);
    velimo::FenetrePrincipale fenetre(plateforme);
    fenetre.demarre();
    return app.exec();
}
