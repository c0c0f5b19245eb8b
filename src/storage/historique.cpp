// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/historique.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/erreur.h"
#include "engine/nombres.h"
#include "storage/bmp.h"
#include "storage/emplacements.h"

namespace velimo {

namespace {

std::string chemin_dans_anneau(const std::string& repertoire, int index) {
    return repertoire + "~" + en_texte(100 + index) + ".bmp";
}

}  // namespace

// What became of one picture handed to the writer.
struct Historique::Resultat {
    enum class Etat { ecrit, echec, abandonne };
    Etat etat = Etat::abandonne;
    int index = -1;
    std::string chemin;
    std::string genre;
    std::string texte;
};

// The writer's thread and what it shares with the window's thread, under one lock: the
// pictures waiting, the results not yet taken, and where the ring stands as the writer
// counts it.
struct Historique::Ecrivain {
    struct Travail {
        Picture image;
        std::string repertoire;
        Sortie sortie;
    };

    std::mutex verrou;
    std::condition_variable reveil;  // a picture to write, or the end
    std::condition_variable fini;    // nothing waiting, nothing being written
    std::deque<Travail> file;
    // Pictures left out, let go on this thread rather than the window's.
    std::vector<Travail> laisses;
    std::vector<Resultat> resultats;
    int dernier_ecrit = -1;  // the index of the last picture written (−1: none)
    bool occupe = false;
    bool arret = false;
    std::thread fil;

    // One picture into the file after `depuis`.
    static Resultat ecrit(Travail& t, int depuis) {
        Resultat r;
        r.index = (depuis + 1) % 10;
        r.chemin = chemin_dans_anneau(t.repertoire, r.index);
        try {
            t.sortie(t.image, r.chemin);
            r.etat = Resultat::Etat::ecrit;
        } catch (const Erreur& e) {
            r.etat = Resultat::Etat::echec;
            r.genre = e.genre();
            r.texte = e.texte();
        } catch (const std::bad_alloc&) {
            r.etat = Resultat::Etat::echec;
            r.genre = "EOutOfMemory";
            r.texte = "Mémoire insuffisante";
        } catch (const std::exception& e) {
            r.etat = Resultat::Etat::echec;
            r.genre = "Exception";
            r.texte = e.what();
        }
        return r;
    }

    // Writes one picture and hands its result over.
    void traite(Travail t) {
        std::unique_lock l(verrou);
        const int depuis = dernier_ecrit;
        occupe = true;
        l.unlock();
        Resultat r = ecrit(t, depuis);
        // The picture is let go before the result is told: the window's thread, drawing on,
        // then finds its pixels its own.
        t = Travail{};
        l.lock();
        if (r.etat == Resultat::Etat::ecrit) dernier_ecrit = r.index;
        resultats.push_back(std::move(r));
        occupe = false;
        if (file.empty()) fini.notify_all();
    }

    void boucle() {
        // Background work: the window's thread goes first when both want a processor.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        std::unique_lock l(verrou);
        for (;;) {
            reveil.wait(l, [this] { return arret || !file.empty(); });
            // Stopped: what waits is written all the same.
            std::vector<Travail> a_lacher;
            a_lacher.swap(laisses);
            if (file.empty()) return;
            Travail t = std::move(file.front());
            file.pop_front();
            l.unlock();
            a_lacher.clear();
            traite(std::move(t));
            l.lock();
        }
    }
};

Historique::Historique(Picture& image, const Couleur& fond, Etiquette& trace_avant,
                       Etiquette& trace_apres, Etiquette& trace_fichier, Platform& plateforme)
    : sortie([](const Picture& p, const std::string& chemin) { ecrit_bmp(p, chemin); }),
      image_(image),
      fond_(fond),
      avant_(trace_avant),
      apres_(trace_apres),
      fichier_(trace_fichier),
      plateforme_(plateforme),
      ecrivain_(std::make_unique<Ecrivain>()) {}

Historique::~Historique() {
    if (!ecrivain_->fil.joinable()) return;
    {
        const std::lock_guard l(ecrivain_->verrou);
        ecrivain_->arret = true;
    }
    ecrivain_->reveil.notify_all();
    ecrivain_->fil.join();
}

std::string Historique::compteurs() const {
    return en_texte(courant) + "/" + en_texte(dernier);
}

std::string Historique::fichier(int index) const {
    return chemin_dans_anneau(repertoire, index);
}

void Historique::remet_a_zero() {
    courant = -1;
    dernier = -1;
    avant_.set_libelle(compteurs());
    apres_.set_libelle(" -> " + compteurs());
    fichier_courant.clear();
}

void Historique::prepare() {
    sans_repertoire_ = !cree_repertoire(repertoire, 0700);
}

std::vector<Erreur> Historique::releve(bool tout) {
    std::vector<Resultat> resultats;
    {
        std::unique_lock l(ecrivain_->verrou);
        if (tout)
            ecrivain_->fini.wait(l,
                                 [this] { return ecrivain_->file.empty() && !ecrivain_->occupe; });
        resultats.swap(ecrivain_->resultats);
    }
    std::vector<Erreur> echecs;
    for (Resultat& r : resultats) {
        --en_vol_;
        if (r.etat == Resultat::Etat::abandonne) continue;
        // The labels as the snapshot leaves them: the counters before, the file, and once
        // it is written the counters after.
        avant_.set_libelle(compteurs());
        fichier_courant = r.chemin;
        fichier_.set_libelle("save " + fichier_courant);
        if (r.etat == Resultat::Etat::echec) {
            echecs.emplace_back(r.genre, r.texte);
            continue;
        }
        courant = r.index;
        dernier = std::min(dernier + 1, 9);
        apres_.set_libelle(" -> " + compteurs());
    }
    return echecs;
}

// One failure as it was; several in one box, a line each, in their order.
void Historique::dit(const std::vector<Erreur>& echecs) {
    if (echecs.empty()) return;
    std::string texte;
    for (const Erreur& e : echecs) texte += (texte.empty() ? "" : "\n") + e.texte();
    throw Erreur(echecs.front().genre(), texte);
}

void Historique::instantane() {
    Ecrivain& e = *ecrivain_;
    bool ici = !en_fond;
    if (!ici && !e.fil.joinable()) {
        try {
            e.fil = std::thread(&Ecrivain::boucle, &e);
        } catch (const std::system_error&) {
            ici = true;  // no thread to be had: written here, as it comes
        }
    }
    // Written here, this picture comes after those already handed over.
    std::vector<Erreur> echecs = releve(ici);
    if (sans_repertoire_) {
        avant_.set_libelle(compteurs());
        fichier_courant = fichier((courant + en_vol_ + 1) % 10);
        fichier_.set_libelle("save " + fichier_courant);
        if (!dit_)
            plateforme_.message("Impossible de créer le répertoire " + repertoire +
                                " : le dessin continue sans historique.");
        dit_ = true;
        dit(echecs);
        return;
    }
    Ecrivain::Travail travail{image_.partage(), repertoire, sortie};
    {
        const std::lock_guard l(e.verrou);
        // Nothing pending: the ring stands where this thread last saw it (a step may have
        // moved it).
        if (en_vol_ == 0) e.dernier_ecrit = courant;
        if (!ici) {
            e.file.push_back(std::move(travail));
            if (static_cast<int>(e.file.size()) > kAttenteMaximale) {
                e.laisses.push_back(std::move(e.file.front()));
                e.file.pop_front();
                e.resultats.push_back(Resultat{});
            }
        }
    }
    ++en_vol_;
    if (ici) {
        // Its own failure said with the earlier ones, after them.
        e.traite(std::move(travail));
        for (Erreur& x : releve(false)) echecs.push_back(std::move(x));
    } else {
        e.reveil.notify_one();
    }
    dit(echecs);
}

void Historique::attend() {
    dit(releve(true));
}

void Historique::instantane_ecrite() {
    std::vector<Erreur> echecs;
    try {
        instantane();
    } catch (const Erreur& e) {
        echecs.push_back(e);
    }
    for (Erreur& e : releve(true)) echecs.push_back(std::move(e));
    dit(echecs);
}

void Historique::precedente() {
    attend();
    avant_.set_libelle(compteurs());
    --courant;
    if (courant < 0) courant = dernier;
    fichier_courant = fichier(courant);
    dessine_fichier(fichier_courant);
    apres_.set_libelle("!! -> " + compteurs());
}

void Historique::suivante() {
    attend();
    avant_.set_libelle(compteurs());
    ++courant;
    if (courant > dernier) courant = 0;
    fichier_courant = fichier(courant);
    dessine_fichier(fichier_courant);
    apres_.set_libelle(" -> " + compteurs());
}

void Historique::dessine_fichier(const std::string& chemin) {
    if (const auto bitmap = lit_bmp_si_present(chemin, fond_, {image_.width(), image_.height()}))
        image_.draw(0, 0, *bitmap);
}

}  // namespace velimo
