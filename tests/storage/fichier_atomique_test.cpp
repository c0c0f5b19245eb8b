// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fichier_atomique.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "support/espace_prive.h"
#include "support/privileges.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::contenu;
using test::ecrit;
using test::mode_de;

// The names in the directory, so that a temporary left behind shows.
std::vector<std::string> noms(const std::string& repertoire) {
    std::vector<std::string> r;
    for (const auto& f : std::filesystem::directory_iterator(repertoire))
        r.push_back(f.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

TEST(CarefulWrites, NewFilesFollowTheUmaskReplacedFilesKeepTheirMode) {
    test::RepertoireTemporaire dir;
    const mode_t avant = ::umask(077);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("neuf"), "a", 1));
    EXPECT_EQ(mode_de(dir.fichier("neuf")), 0600u);
    ::umask(022);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("neuf2"), "a", 1));
    EXPECT_EQ(mode_de(dir.fichier("neuf2")), 0644u);
    ecrit(dir.fichier("partage"), "x");
    ::chmod(dir.fichier("partage").c_str(), 0664);
    ::umask(077);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("partage"), "yz", 2, true));
    EXPECT_EQ(mode_de(dir.fichier("partage")), 0664u);
    EXPECT_EQ(contenu(dir.fichier("partage")), "yz");
    ::umask(avant);
}

TEST(CarefulWrites, ASymbolicLinkIsWrittenThroughAndStays) {
    test::RepertoireTemporaire dir;
    std::filesystem::create_directory(dir.fichier("vrai"));
    ecrit(dir.fichier("vrai/velimo.prm"), "ancien");
    std::filesystem::create_symlink("vrai/velimo.prm", dir.fichier("lien"));
    std::filesystem::create_symlink(dir.fichier("lien"), dir.fichier("lien2"));  // a chain
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("lien2"), "neuf", 4));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.fichier("lien")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.fichier("lien2")));
    EXPECT_EQ(contenu(dir.fichier("vrai/velimo.prm")), "neuf");
    EXPECT_EQ(noms(dir.fichier("vrai")), std::vector<std::string>{"velimo.prm"});
    // A link to a file not there yet makes the file.
    std::filesystem::create_symlink("vrai/plus_tard.bmp", dir.fichier("pendant"));
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("pendant"), "b", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.fichier("pendant")));
    EXPECT_EQ(contenu(dir.fichier("vrai/plus_tard.bmp")), "b");
}

TEST(CarefulWrites, AWritableFileInAReadOnlyDirectoryIsRewrittenInPlace) {
    test::RepertoireTemporaire dir;
    ecrit(dir.fichier("velimo.prm"), "ancien contenu");
    ::chmod(dir.fichier("velimo.prm").c_str(), 0666);
    ::chmod(dir.chemin().c_str(), 0555);
    EXPECT_EXIT(
        {
            test::sans_privileges();
            const bool ecrit_ = ecrit_fichier_atomique(dir.fichier("velimo.prm"), "neuf", 4, true);
            // A new file there cannot be made at all.
            const bool refuse = !ecrit_fichier_atomique(dir.fichier("autre"), "x", 1);
            ::_exit(ecrit_ && refuse && contenu(dir.fichier("velimo.prm")) == "neuf" &&
                            noms(dir.chemin()) == std::vector<std::string>{"velimo.prm"}
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CarefulWrites, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
    test::RepertoireTemporaire dir;
    Picture image(300, 200, 0x123456);
    ecrit_bmp(image, dir.fichier("~100.bmp"));
    const std::string avant = contenu(dir.fichier("~100.bmp"));
    image.set_pixel(5, 5, 0xFFFFFF);
    EXPECT_EXIT(
        {
            // Files may not grow beyond 64 KiB: the picture's 240 KB stop part-way.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite;
            limite.rlim_cur = limite.rlim_max = 64 << 10;
            ::setrlimit(RLIMIT_FSIZE, &limite);
            try {
                ecrit_bmp(image, dir.fichier("~100.bmp"), true);
                ::_exit(2);
            } catch (const Erreur& e) {
                if (e.texte() != "Impossible de créer le fichier " + dir.fichier("~100.bmp"))
                    ::_exit(3);
            }
            ::_exit(contenu(dir.fichier("~100.bmp")) == avant &&
                            noms(dir.chemin()) == std::vector<std::string>{"~100.bmp"}
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CarefulWrites, WhatIsNotARegularFileIsNeverOpened) {
    test::RepertoireTemporaire dir;
    ASSERT_EQ(::mkfifo(dir.fichier("tube").c_str(), 0666), 0);
    std::filesystem::create_directory(dir.fichier("dossier"));
    std::filesystem::create_symlink(dir.fichier("tube"), dir.fichier("vers_tube"));
    EXPECT_EXIT(
        {
            ::alarm(10);  // a hang ends the test
            for (const char* nom : {"tube", "dossier", "vers_tube"}) {
                FichierAtomique f(dir.fichier(nom));
                if (f.ok() || !f.non_ordinaire()) ::_exit(1);
                std::vector<char> octets;
                if (lit_fichier(dir.fichier(nom), octets, 100) != Lecture::non_ordinaire)
                    ::_exit(2);
            }
            std::vector<char> octets;
            if (lit_fichier(dir.fichier("absent"), octets, 100) != Lecture::absent) ::_exit(3);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- Faults at the system calls, where a real one cannot be made ----

// The write layer's system calls, given back at the end of the test.
class Fautes {
public:
    Fautes() : sauves_(appels_fichier()) { reinitialise(); }
    ~Fautes() { appels_fichier() = sauves_; }
    Fautes(const Fautes&) = delete;
    Fautes& operator=(const Fautes&) = delete;

    // A new name in a directory (a named or an unnamed file) is refused with this error.
    static inline int erreur_creation = 0;
    // Files opened for writing take this many bytes, then refuse more with ENOSPC.
    static inline long long octets_permis = -1;
    // What happened, in order: "fsync fichier", "fsync repertoire", "rename", …
    static inline std::vector<std::string> journal;

    static void reinitialise() {
        erreur_creation = 0;
        octets_permis = -1;
        journal.clear();
    }
    static bool creation(int drapeaux) {
        return (drapeaux & O_CREAT) || (drapeaux & O_TMPFILE) == O_TMPFILE;
    }
    static ssize_t limite(std::size_t taille) {
        if (octets_permis < 0) return static_cast<ssize_t>(taille);
        const auto n = std::min<long long>(octets_permis, static_cast<long long>(taille));
        octets_permis -= n;
        if (n == 0) errno = ENOSPC;
        return n == 0 ? -1 : static_cast<ssize_t>(n);
    }
    static void injecte_creation_et_ecriture() {
        AppelsFichier& a = appels_fichier();
        a.openat = [](int d, const char* c, int f, mode_t m) {
            if (erreur_creation && creation(f)) {
                errno = erreur_creation;
                return -1;
            }
            return ::openat(d, c, f, m);
        };
        a.write = [](int fd, const void* p, std::size_t n) {
            const ssize_t permis = limite(n);
            return permis < 0 ? permis : ::write(fd, p, static_cast<std::size_t>(permis));
        };
        a.pwrite = [](int fd, const void* p, std::size_t n, off_t o) {
            const ssize_t permis = limite(n);
            return permis < 0 ? permis : ::pwrite(fd, p, static_cast<std::size_t>(permis), o);
        };
        a.fallocate = [](int fd, off_t d, off_t n) {
            if (octets_permis >= 0 && n > octets_permis) return ENOSPC;
            return ::posix_fallocate(fd, d, n);
        };
    }

private:
    AppelsFichier sauves_;
};

bool est_repertoire(int fd) {
    struct stat etat {};
    return ::fstat(fd, &etat) == 0 && S_ISDIR(etat.st_mode);
}

struct CasCreationRefusee {
    int erreur;
    bool sur_place;  // the file is rewritten in place
};

TEST(CarefulWrites, OnlyADirectoryThatRefusesNewNamesLeadsToAnInPlaceRewrite) {
    // A directory that refuses a new name (no write access, a read-only mount) leaves only the
    // file itself to write; any other failure (a full disk, no inodes, a name too long, no
    // descriptors left) is reported and the old file stays whole, even where writing the
    // file itself would fail part-way.
    const std::vector<CasCreationRefusee> cas = {
        {EACCES, true},  {EPERM, true},   {EROFS, true},         {ENOSPC, false}, {EDQUOT, false},
        {EMFILE, false}, {ENFILE, false}, {ENAMETOOLONG, false}, {EIO, false},
    };
    for (const auto& c : cas) {
        test::RepertoireTemporaire dir;
        const std::string ancien(100000, 'a');
        ecrit(dir.fichier("dessin.bmp"), ancien);
        Fautes f;
        Fautes::injecte_creation_et_ecriture();
        Fautes::erreur_creation = c.erreur;
        Fautes::octets_permis = c.sur_place ? -1 : 30000;
        const std::string neuf(200000, 'n');
        const bool ecrit_ =
            ecrit_fichier_atomique(dir.fichier("dessin.bmp"), neuf.data(), neuf.size(), true);
        EXPECT_EQ(ecrit_, c.sur_place) << std::strerror(c.erreur);
        EXPECT_TRUE(contenu(dir.fichier("dessin.bmp")) == (c.sur_place ? neuf : ancien))
            << std::strerror(c.erreur);
        EXPECT_EQ(noms(dir.chemin()), std::vector<std::string>{"dessin.bmp"})
            << std::strerror(c.erreur);
    }
}

TEST(CarefulWrites, AModeTheFilesystemCannotHoldIsNoFailure) {
    // vfat and exfat refuse most modes.
    test::RepertoireTemporaire dir;
    ecrit(dir.fichier("dessin.bmp"), "ancien");
    Fautes f;
    appels_fichier().fchmod = [](int, mode_t) {
        errno = EPERM;
        return -1;
    };
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("dessin.bmp"), "neuf", 4, true));
    EXPECT_EQ(contenu(dir.fichier("dessin.bmp")), "neuf");
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("nouveau.bmp"), "n", 1));
    EXPECT_EQ(contenu(dir.fichier("nouveau.bmp")), "n");
}

TEST(CarefulWrites, TheDirectoryReachesTheDiskAfterTheRenameWhenAsked) {
    test::RepertoireTemporaire dir;
    ecrit(dir.fichier("velimo.prm"), "ancien");
    Fautes f;
    AppelsFichier& a = appels_fichier();
    a.fsync = [](int fd) {
        Fautes::journal.push_back(est_repertoire(fd) ? "fsync repertoire" : "fsync fichier");
        return ::fsync(fd);
    };
    a.renameat = [](int d1, const char* x, int d2, const char* y) {
        Fautes::journal.push_back("rename");
        return ::renameat(d1, x, d2, y);
    };
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("velimo.prm"), "neuf", 4, true));
    EXPECT_EQ(Fautes::journal,
              (std::vector<std::string>{"fsync fichier", "rename", "fsync repertoire"}));
    // A history picture is not synced at all.
    Fautes::journal.clear();
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("~100.bmp"), "x", 1, false));
    EXPECT_EQ(Fautes::journal, std::vector<std::string>{"rename"});
}

// ---- Real filesystems: a private tmpfs ----

TEST(CarefulWrites, AFullDiskWithoutInodesKeepsTheOldPictureWhole) {
    VELIMO_EXIGE_ESPACE_PRIVE();
    test::RepertoireTemporaire dir;
    // A saved picture (synced) and a history picture, each over an older one, on a filesystem
    // with neither a block nor an inode left: the new picture is four times the old one.
    for (const char* nom : {"dessin.bmp", "~100.bmp"}) {
        const int r = test::dans_un_enfant([&] {
            if (!test::entre_espace_prive() ||
                !test::monte_tmpfs(dir.chemin(), "size=512k,nr_inodes=64"))
                return 10;
            const std::string cible = dir.fichier(nom);
            ecrit_bmp(Picture(100, 100, couleurs::rouge), cible);
            const std::string avant = contenu(cible);
            const int bouche_trou =
                ::open(dir.fichier("plein").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ::close(bouche_trou);
            test::remplit_inodes(dir.chemin());
            test::remplit_blocs(dir.fichier("plein"));
            const std::vector<std::string> noms_avant = noms(dir.chemin());
            try {
                ecrit_bmp(Picture(200, 200, couleurs::vert), cible, nom[0] == 'd');
                return 11;
            } catch (const Erreur& e) {
                if (e.texte() != "Impossible de créer le fichier " + cible) return 12;
            }
            if (contenu(cible) != avant) return 13;
            if (noms(dir.chemin()) != noms_avant) return 14;
            // Space freed: the same write goes through.
            ::unlink(dir.fichier("plein").c_str());
            ::unlink(dir.fichier("inode-0").c_str());
            ecrit_bmp(Picture(200, 200, couleurs::vert), cible, nom[0] == 'd');
            return lit_bmp(cible).pixel(150, 150) == couleurs::vert ? 0 : 15;
        });
        EXPECT_EQ(r, 0) << nom;
    }
}

TEST(CarefulWrites, AnInPlaceRewriteReservesItsSpaceFirstAndCutsToSizeLast) {
    VELIMO_EXIGE_ESPACE_PRIVE();
    test::RepertoireTemporaire dir;
    const int r = test::dans_un_enfant([&] {
        if (!test::entre_espace_prive() || !test::monte_tmpfs(dir.chemin(), "size=1m,mode=0755"))
            return 10;
        // A directory that refuses new names to its user, and a picture in it they may write.
        const std::string rep = dir.fichier("lecture");
        ::mkdir(rep.c_str(), 0755);
        const std::string cible = rep + "/dessin.bmp";
        ecrit_bmp(Picture(100, 100, couleurs::rouge), cible);  // 40 KB
        ::chmod(cible.c_str(), 0666);
        const std::string avant = contenu(cible);
        test::remplit_blocs(dir.fichier("plein"), 100 << 10);  // 100 KB left
        test::sans_privileges();
        // 640 KB do not fit: refused before a byte is written.
        try {
            ecrit_bmp(Picture(400, 400, couleurs::vert), cible, true);
            return 11;
        } catch (const Erreur& e) {
            if (e.texte() != "Impossible de créer le fichier " + cible) return 12;
        }
        if (contenu(cible) != avant) return 13;
        // 80 KB fit; then a smaller picture leaves the file at its own size.
        ecrit_bmp(Picture(100, 200, couleurs::vert), cible, true);
        if (lit_bmp(cible).pixel(50, 150) != couleurs::vert) return 14;
        ecrit_bmp(Picture(10, 10, couleurs::marine), cible, true);
        if (contenu(cible).size() != 54 + 10 * 10 * 4) return 15;
        if (noms(rep) != std::vector<std::string>{"dessin.bmp"}) return 16;
        return mode_de(cible) == 0666 ? 0 : 17;
    });
    EXPECT_EQ(r, 0);
}

TEST(CarefulWrites, ABindMountedFileIsWrittenInPlace) {
    VELIMO_EXIGE_ESPACE_PRIVE();
    test::RepertoireTemporaire dir;
    ecrit(dir.fichier("source.prm"), "ancien");
    ecrit(dir.fichier("velimo.prm"), "cache");
    const int r = test::dans_un_enfant([&] {
        if (!test::entre_espace_prive()) return 10;
        if (::mount(dir.fichier("source.prm").c_str(), dir.fichier("velimo.prm").c_str(), nullptr,
                    MS_BIND, nullptr) != 0)
            return 11;
        if (!ecrit_fichier_atomique(dir.fichier("velimo.prm"), "neuf", 4, true)) return 12;
        if (contenu(dir.fichier("velimo.prm")) != "neuf") return 13;
        return noms(dir.chemin()) == std::vector<std::string>{"source.prm", "velimo.prm"} ? 0 : 14;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(contenu(dir.fichier("source.prm")), "neuf");
}

// ---- Names and temporaries ----

TEST(CarefulWrites, NamesUpToTheLimitAreWritten) {
    test::RepertoireTemporaire dir;
    for (std::size_t longueur : {249u, 250u, 255u}) {
        const std::string nom = std::string(longueur - 4, 'd') + ".bmp";
        EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier(nom), "neuf", 4)) << longueur;
        EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier(nom), "encore", 6)) << longueur;
        EXPECT_EQ(contenu(dir.fichier(nom)), "encore") << longueur;
    }
    EXPECT_EQ(noms(dir.chemin()).size(), 3u);
}

TEST(CarefulWrites, AKilledWriteLeavesNoTemporaryBehind) {
    test::RepertoireTemporaire dir;
    ecrit(dir.fichier("dessin.bmp"), "ancien");
    const int r = test::dans_un_enfant([&] {
        FichierAtomique f(dir.fichier("dessin.bmp"));
        const std::string moitie(1 << 20, 'n');
        f.ecrit(moitie.data(), moitie.size());
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    EXPECT_EQ(r, 128 + SIGKILL);
    EXPECT_EQ(noms(dir.chemin()), std::vector<std::string>{"dessin.bmp"});
    EXPECT_EQ(contenu(dir.fichier("dessin.bmp")), "ancien");
}

TEST(CarefulWrites, WithoutUnnamedFilesTheTemporaryHasAShortNameAndGoes) {
    // Filesystems without unnamed files (vfat, some network ones) get a named temporary.
    test::RepertoireTemporaire dir;
    const std::string nom = std::string(251, 'd') + ".bmp";
    Fautes f;
    static std::vector<std::string> crees;
    crees.clear();
    appels_fichier().openat = [](int d, const char* c, int fl, mode_t m) {
        if ((fl & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (fl & O_CREAT) crees.push_back(c);
        return ::openat(d, c, fl, m);
    };
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier(nom), "neuf", 4, true));
    EXPECT_EQ(contenu(dir.fichier(nom)), "neuf");
    EXPECT_EQ(noms(dir.chemin()), std::vector<std::string>{nom});
    ASSERT_EQ(crees.size(), 1u);
    EXPECT_TRUE(est_temporaire(crees[0])) << crees[0];
}

// ---- Owners, links, set-id bits: real users ----

mode_t type_et_mode(const std::string& chemin) {
    struct stat etat {};
    return ::lstat(chemin.c_str(), &etat) == 0 ? etat.st_mode : 0;
}

struct stat etat_de(const std::string& chemin) {
    struct stat etat {};
    ::stat(chemin.c_str(), &etat);
    return etat;
}

TEST(CarefulWrites, AReplacedFileKeepsItsOwnerGroupAndHardLinksAndLosesItsSetIdBits) {
    VELIMO_EXIGE_ROOT();
    test::RepertoireTemporaire dir;
    ::chmod(dir.chemin().c_str(), 0777);
    // Root writes a user's file: the user keeps it.
    ecrit(dir.fichier("a.bmp"), "ancien");
    ::chown(dir.fichier("a.bmp").c_str(), test::kUtilisateurA, test::kGroupePartage);
    ::chmod(dir.fichier("a.bmp").c_str(), 0640);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("a.bmp"), "neuf", 4));
    EXPECT_EQ(etat_de(dir.fichier("a.bmp")).st_uid, test::kUtilisateurA);
    EXPECT_EQ(etat_de(dir.fichier("a.bmp")).st_gid, test::kGroupePartage);
    EXPECT_EQ(mode_de(dir.fichier("a.bmp")), 0640u);
    // A file with another name (a hard link): both names keep showing one file.
    ecrit(dir.fichier("b.bmp"), "ancien");
    ::link(dir.fichier("b.bmp").c_str(), dir.fichier("autre_nom.bmp").c_str());
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("b.bmp"), "neuf", 4, true));
    EXPECT_EQ(contenu(dir.fichier("autre_nom.bmp")), "neuf");
    EXPECT_EQ(etat_de(dir.fichier("b.bmp")).st_ino, etat_de(dir.fichier("autre_nom.bmp")).st_ino);
    // Set-user-id, set-group-id and sticky bits are never carried onto the new file.
    ecrit(dir.fichier("c.bmp"), "ancien");
    ::chmod(dir.fichier("c.bmp").c_str(), 07755);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("c.bmp"), "neuf", 4));
    EXPECT_EQ(mode_de(dir.fichier("c.bmp")), 0755u);
    // A user in the file's group writes another user's shared file: the owner cannot be
    // given to a new file, so the file itself is rewritten.
    ecrit(dir.fichier("d.bmp"), "ancien contenu");
    ::chown(dir.fichier("d.bmp").c_str(), test::kUtilisateurA, test::kGroupePartage);
    ::chmod(dir.fichier("d.bmp").c_str(), 0664);
    const ino_t inode = etat_de(dir.fichier("d.bmp")).st_ino;
    const int r = test::dans_un_enfant([&] {
        if (!test::devient(test::kUtilisateurB, test::kUtilisateurB, {test::kGroupePartage}))
            return 10;
        return ecrit_fichier_atomique(dir.fichier("d.bmp"), "neuf", 4, true) ? 0 : 11;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(contenu(dir.fichier("d.bmp")), "neuf");
    EXPECT_EQ(etat_de(dir.fichier("d.bmp")).st_uid, test::kUtilisateurA);
    EXPECT_EQ(etat_de(dir.fichier("d.bmp")).st_gid, test::kGroupePartage);
    EXPECT_EQ(etat_de(dir.fichier("d.bmp")).st_ino, inode);
    EXPECT_EQ(noms(dir.chemin()),
              (std::vector<std::string>{"a.bmp", "autre_nom.bmp", "b.bmp", "c.bmp", "d.bmp"}));
}

struct CasLien {
    const char* nom;
    mode_t mode_partage;  // the directory that holds the link
    uid_t proprietaire_partage;
    uid_t proprietaire_lien;
    bool suivi;
};

TEST(CarefulWrites, LinksAreFollowedOnlyWhereTheKernelWouldFollowThem) {
    VELIMO_EXIGE_ROOT();
    // A writes through links to a file of their own. In a sticky directory that everyone may
    // write (/tmp), the kernel follows only links of the follower or of the directory's owner.
    const std::vector<CasLien> cas = {
        {"B's link in a sticky shared directory", 01777, 0, test::kUtilisateurB, false},
        {"A's own link there", 01777, 0, test::kUtilisateurA, true},
        {"the directory owner's link there", 01777, test::kUtilisateurC, test::kUtilisateurC, true},
        {"B's link, directory not sticky", 0777, 0, test::kUtilisateurB, true},
        {"B's link, sticky but only group-writable", 01775, 0, test::kUtilisateurB, true},
    };
    for (const auto& c : cas) {
        for (bool chaine : {false, true}) {
            test::RepertoireTemporaire dir;
            ::chmod(dir.chemin().c_str(), 0755);
            const std::string maison = dir.fichier("maison");
            ::mkdir(maison.c_str(), 0755);
            ::chown(maison.c_str(), test::kUtilisateurA, test::kUtilisateurA);
            const std::string precieux = maison + "/precieux";
            ecrit(precieux, "precieux");
            ::chown(precieux.c_str(), test::kUtilisateurA, test::kUtilisateurA);
            const std::string partage = dir.fichier("partage");
            ::mkdir(partage.c_str(), 0755);
            ::chmod(partage.c_str(), c.mode_partage);
            ::chown(partage.c_str(), c.proprietaire_partage, c.proprietaire_partage);
            const std::string lien = partage + "/dessin.bmp";
            ::symlink(precieux.c_str(), lien.c_str());
            ::lchown(lien.c_str(), c.proprietaire_lien, c.proprietaire_lien);
            // Or A's own link, in A's home, leading to that link.
            std::string ecrit_par = lien;
            if (chaine) {
                ecrit_par = maison + "/raccourci.bmp";
                ::symlink(lien.c_str(), ecrit_par.c_str());
                ::lchown(ecrit_par.c_str(), test::kUtilisateurA, test::kUtilisateurA);
            }
            const int r = test::dans_un_enfant([&] {
                if (!test::devient(test::kUtilisateurA, test::kUtilisateurA)) return 10;
                try {
                    ecrit_bmp(Picture(4, 4, couleurs::vert), ecrit_par, true);
                    return 0;
                } catch (const Erreur& e) {
                    return e.texte() == "Impossible de créer le fichier " + ecrit_par ? 1 : 12;
                }
            });
            const std::string quoi = std::string(c.nom) + (chaine ? ", through A's link" : "");
            EXPECT_EQ(r, c.suivi ? 0 : 1) << quoi;
            EXPECT_EQ(contenu(precieux) == "precieux", !c.suivi) << quoi;
            EXPECT_TRUE(S_ISLNK(type_et_mode(lien))) << quoi;
            EXPECT_EQ(etat_de(precieux).st_uid, test::kUtilisateurA) << quoi;
        }
    }
}

}  // namespace
}  // namespace velimo
