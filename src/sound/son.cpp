#include "sound/son.h"

#include <cmath>
#include <new>
#include <ostream>
#include <stdexcept>

#include "engine/erreur.h"
#include "engine/hasard.h"

namespace velimo {

TWaveformSamples echantillons;
FormatSon format_son;
int frequence = 0;
int duree = 0;
double amplitude = 0;

void prepare_format_son() {
    format_son.wFormatTag = 1;  // integer PCM
    format_son.nChannels = 1;
    format_son.nSamplesPerSec = 44100;
    format_son.wBitsPerSample = 32;
    format_son.nAvgBytesPerSec =
        (format_son.nChannels * format_son.nSamplesPerSec * format_son.wBitsPerSample) >> 3;
    format_son.nBlockAlign =
        static_cast<std::uint16_t>((format_son.nChannels * format_son.wBitsPerSample) >> 3);
    format_son.cbSize = 0;
}

void genere_son(int frequence_hz, int duree_ms, double amplitude_son) {
    const long double taux = format_son.nSamplesPerSec;
    const double omega = frequence_hz * 6.283185307179586477L;
    const double dt = 1 / taux;
    const double crete = 2147483647.0L * amplitude_son;
    // The division first, then the product, then the rounding.
    const long long nombre = std::llrint(static_cast<long double>(duree_ms) / 1000 * taux);
    if (nombre < 0) throw Erreur("ERangeError", "Erreur de vérification d'étendue");
    try {
        echantillons.resize(static_cast<std::size_t>(nombre));
    } catch (const std::bad_alloc&) {
        throw Erreur("EOutOfMemory", "Mémoire insuffisante");
    } catch (const std::length_error&) {
        throw Erreur("EOutOfMemory", "Mémoire insuffisante");
    }
    double t = 0.0;
    for (long long i = 0; i < nombre; ++i) {
        const long double v = std::sin(static_cast<long double>(omega) * t) * crete;
        echantillons[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(std::llrint(v)));
        t = static_cast<long double>(t) + dt;
    }
}

void joue_son(SortieAudio& audio, std::ostream& sortie) {
    if (echantillons.empty()) {
        sortie << "Error: No audio has been created yet." << std::endl;
        return;
    }
    // A device that cannot be opened leaves the tone silent, without a word.
    if (!audio.ouvre(format_son)) return;
    struct Fermeture {
        SortieAudio& a;
        ~Fermeture() { a.ferme(); }
    } fermeture{audio};
    audio.joue(echantillons.data(), echantillons.size() * format_son.nChannels);
}

void son(SortieAudio& audio, int frequence_hz, int duree_ms, double amplitude_son,
         std::ostream& sortie) {
    try {
        prepare_format_son();
        genere_son(frequence_hz, duree_ms, amplitude_son);
        joue_son(audio, sortie);
    } catch (const Erreur& e) {
        sortie << e.genre() << ": " << e.texte() << std::endl;
    } catch (const std::bad_alloc&) {
        sortie << "EOutOfMemory: Mémoire insuffisante" << std::endl;
    } catch (const std::exception& e) {
        sortie << "Exception: " << e.what() << std::endl;
    }
}

void musique(SortieAudio& audio, std::ostream& sortie) {
    Randomize();
    const int n = Random(30) + 10;
    for (int i = 0; i < n; ++i) {
        frequence = Random(5000) + 120;
        duree = Random(80) + 20;
        amplitude = 0.5;
        son(audio, frequence, duree, amplitude, sortie);
    }
}

}  // namespace velimo
