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

namespace {

void remplit_format(FormatSon& f) {
    f.format_pcm = 1;  // integer PCM
    f.canaux = 1;
    f.echantillons_par_seconde = 44100;
    f.bits_par_echantillon = 32;
    f.octets_par_seconde = (f.canaux * f.echantillons_par_seconde * f.bits_par_echantillon) >> 3;
    f.alignement_bloc = static_cast<std::uint16_t>((f.canaux * f.bits_par_echantillon) >> 3);
    f.taille_extra = 0;
}

void genere_dans(const FormatSon& f, int frequence_hz, int duree_ms, double amplitude_son,
                 Echantillons& echantillons) {
    const long double taux = f.echantillons_par_seconde;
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

// The line a failed tone writes: the error's kind, ": " and its message.
void rapporte(std::ostream& sortie) {
    try {
        throw;
    } catch (const Erreur& e) {
        sortie << e.genre() << ": " << e.texte() << std::endl;
    } catch (const std::bad_alloc&) {
        sortie << "EOutOfMemory: Mémoire insuffisante" << std::endl;
    } catch (const std::exception& e) {
        sortie << "Exception: " << e.what() << std::endl;
    }
}

}  // namespace

Musique::Musique(SortieAudio& audio) : Musique(audio, std::cout) {}

Musique::Musique(SortieAudio& audio, std::ostream& sortie) : audio_(audio), sortie_(&sortie) {}

Musique::~Musique() {
    {
        std::lock_guard<std::mutex> l(m_);
        fin_ = true;
        attente_.clear();
    }
    cv_.notify_all();
    if (fil_.joinable()) fil_.join();
}

void Musique::prepare_format() {
    remplit_format(format);
}

void Musique::genere(int frequence_hz, int duree_ms, double amplitude_son) {
    genere_dans(format, frequence_hz, duree_ms, amplitude_son, echantillons);
}

void Musique::joue_dans(const FormatSon& f, const Echantillons& e) {
    if (e.empty()) {
        *sortie_ << "Error: No audio has been created yet." << std::endl;
        return;
    }
    // A device that cannot be opened leaves the tone silent, without a word.
    if (!audio_.ouvre(f)) return;
    struct Fermeture {
        SortieAudio& a;
        ~Fermeture() { a.ferme(); }
    } fermeture{audio_};
    audio_.joue(e.data(), e.size() * f.canaux);
}

void Musique::joue_tampon() {
    joue_dans(format, echantillons);
}

void Musique::son(int frequence_hz, int duree_ms, double amplitude_son) {
    try {
        prepare_format();
        genere(frequence_hz, duree_ms, amplitude_son);
        joue_tampon();
    } catch (...) {
        rapporte(*sortie_);
    }
}

void Musique::son_isole(const Ton& t) {
    try {
        FormatSon f;
        remplit_format(f);
        Echantillons e;
        genere_dans(f, t.frequence, t.duree, t.amplitude, e);
        joue_dans(f, e);
    } catch (...) {
        rapporte(*sortie_);
    }
}

std::vector<Musique::Ton> Musique::tire_melodie() {
    graine_horloge();
    const int n = hasard(30) + 10;
    std::vector<Ton> tons;
    tons.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        frequence = hasard(5000) + 120;
        duree = hasard(80) + 20;
        amplitude = 0.5;
        tons.push_back({frequence, duree, amplitude});
    }
    return tons;
}

void Musique::joue() {
    for (const Ton& t : tire_melodie()) son(t.frequence, t.duree, t.amplitude);
}

void Musique::lance() {
    std::vector<Ton> tons = tire_melodie();
    {
        std::lock_guard<std::mutex> l(m_);
        attente_ = std::move(tons);
        ++generation_;
        if (!fil_.joinable()) fil_ = std::thread([this] { fil(); });
    }
    cv_.notify_all();
}

void Musique::attend() {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [this] { return attente_.empty() && !occupe_; });
}

void Musique::arrete() {
    {
        std::lock_guard<std::mutex> l(m_);
        attente_.clear();
        ++generation_;
    }
    cv_.notify_all();
    attend();
}

// The melody's thread: it plays what it is given, tone after tone, and leaves a melody as
// soon as another one replaces it or the program ends.
void Musique::fil() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cv_.wait(l, [this] { return fin_ || !attente_.empty(); });
        if (fin_) return;
        const std::vector<Ton> tons = std::move(attente_);
        attente_.clear();
        const std::uint64_t generation = generation_;
        occupe_ = true;
        for (const Ton& t : tons) {
            if (fin_ || generation_ != generation) break;
            l.unlock();
            son_isole(t);
            l.lock();
        }
        occupe_ = false;
        cv_.notify_all();
    }
}

}  // namespace velimo
