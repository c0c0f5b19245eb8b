#include <QApplication>
#include <QStyleFactory>

#include "sound/sortie_alsa.h"
#include "window/plateforme_qt.h"
#include "window/tform1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setApplicationName("Velimo");
    velimo::SortieAlsa audio("default");
    velimo::PlateformeQt plateforme(audio);
    velimo::TForm1 Form1(plateforme);
    Form1.demarre();
    return app.exec();
}
