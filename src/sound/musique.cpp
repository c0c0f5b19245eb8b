// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/musique.h"

#include <cmath>
#include <iostream>
#include <new>
#include <ostream>
#include <stdexcept>

#include "engine/erreur.h"
#include "engine/hasard.h"

namespace velimo {

Musique::Musique(SortieAudio& audio) : Musique(audio, std::cout) {}

Musique::Musique(SortieAudio& audio, std::ostream& sortie) : audio_(audio), sortie_(&sortie) {}

void Musique::prepare_format() {
    format.format_pcm = 1;  // integer PCM
    format.canaux = 1;
    format.echantillons_par_seconde = 44100;
    format.bits_par_echantillon = 32;
    format.octets_par_seconde =
        (format.canaux * format.echantillons_par_seconde * format.bits_par_echantillon) >> 3;
    format.alignement_bloc =
        static_cast<std::uint16_t>((format.canaux * format.bits_par_echantillon) >> 3);
    format.taille_extra = 0;
}

void Musique::genere(int frequence_hz, int duree_ms, double amplitude_son) {
    const long double taux = format.echantillons_par_seconde;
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
    // t is a running sum, each step rounded to a double, not i × dt.
    double t = 0.0;
    for (long long i = 0; i < nombre; ++i) {
        const long double v = std::sin(static_cast<long double>(omega) * t) * crete;
        echantillons[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(std::llrint(v)));
        t = static_cast<long double>(t) + dt;
    }
}

void Musique::joue_tampon() {
    if (echantillons.empty()) {
        *sortie_ << "Error: No audio has been created yet." << std::endl;
        return;
    }
    // A device that cannot be opened leaves the tone silent, without a word.
    if (!audio_.ouvre(format)) return;
    struct Fermeture {
        SortieAudio& a;
        ~Fermeture() { a.ferme(); }
    } fermeture{audio_};
    audio_.joue(echantillons.data(), echantillons.size() * format.canaux);
}

void Musique::son(int frequence_hz, int duree_ms, double amplitude_son) {
    try {
        prepare_format();
        genere(frequence_hz, duree_ms, amplitude_son);
        joue_tampon();
    } catch (const Erreur& e) {
        *sortie_ << e.genre() << ": " << e.texte() << std::endl;
    } catch (const std::bad_alloc&) {
        *sortie_ << "EOutOfMemory: Mémoire insuffisante" << std::endl;
    } catch (const std::exception& e) {
        *sortie_ << "Exception: " << e.what() << std::endl;
    }
}

void Musique::joue() {
    graine_horloge();
    const int n = hasard(30) + 10;
    for (int i = 0; i < n; ++i) {
        frequence = hasard(5000) + 120;
        duree = hasard(80) + 20;
        amplitude = 0.5;
        son(frequence, duree, amplitude);
    }
}

}  // namespace velimo
