#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line, with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM) and with one that does not exist: --help and --version print in the user's
# language and end with status 0 without opening anything; a wrong argument ends with status 2
# and its message on the error stream alone.
set -euo pipefail
velimo="$1"
version="$2"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
echoue=0

# arguments | environment (space-separated) | status | start of the standard output | error text
cas=(
    "--help||0|Utilisation : velimo [OPTION]|"
    "-h|LANG=C|0|Utilisation : velimo [OPTION]|"
    "--help|LANG=fr_FR.UTF-8|0|Utilisation : velimo [OPTION]|"
    "--help|LANG=en_US.UTF-8|0|Usage: velimo [OPTION]|"
    "--help|LANG=fr_FR.UTF-8 LANGUAGE=en|0|Usage: velimo [OPTION]|"
    "--help|LANG=C LANGUAGE=en|0|Utilisation : velimo [OPTION]|"
    "--help|LANG=de_DE.UTF-8 DISPLAY=:59999|0|Usage: velimo [OPTION]|"
    "--version||0|velimo $version|"
    "--version|LANG=en_US.UTF-8 WAYLAND_DISPLAY=nulle-part DISPLAY=:59999|0|velimo $version|"
    "--version|QT_QPA_PLATFORM=xcb DISPLAY=:59999|0|velimo $version|"
    "--bogus||2||velimo : option inconnue « --bogus »"
    "--bogus|LANG=en_US.UTF-8|2||velimo: unknown option '--bogus'"
    "dessin.bmp|LANG=en_US.UTF-8 DISPLAY=:59999|2||velimo: unexpected argument 'dessin.bmp'"
)
for c in "${cas[@]}"; do
    IFS='|' read -r arguments environnement statut_attendu debut erreur_attendue <<<"$c"
    statut=0
    # shellcheck disable=SC2086
    env -i PATH=/usr/bin:/bin HOME="$travail" $environnement timeout 20 "$velimo" $arguments \
        >"$travail/sortie" 2>"$travail/erreurs" || statut=$?
    nom="velimo $arguments ($environnement)"
    if [ "$statut" != "$statut_attendu" ]; then
        echo "$nom: status $statut, expected $statut_attendu"
        cat "$travail/erreurs"
        echoue=1
        continue
    fi
    if [ -n "$debut" ] && [ "$(head -n 1 "$travail/sortie")" != "$debut" ]; then
        echo "$nom: printed '$(head -n 1 "$travail/sortie")', expected '$debut'"
        echoue=1
    fi
    if [ -z "$debut" ] && [ -s "$travail/sortie" ]; then
        echo "$nom: printed on the standard output:"
        cat "$travail/sortie"
        echoue=1
    fi
    if [ -z "$erreur_attendue" ] && [ -s "$travail/erreurs" ]; then
        echo "$nom: wrote on the error stream:"
        cat "$travail/erreurs"
        echoue=1
    fi
    if [ -n "$erreur_attendue" ] && [ "$(head -n 1 "$travail/erreurs")" != "$erreur_attendue" ]; then
        echo "$nom: error '$(head -n 1 "$travail/erreurs")', expected '$erreur_attendue'"
        echoue=1
    fi
done

# An output that cannot be written is an error, not a silent success.
if [ -w /dev/full ]; then
    statut=0
    env -i PATH=/usr/bin:/bin "$velimo" --help >/dev/full 2>"$travail/erreurs" || statut=$?
    if [ "$statut" != 1 ] || ! grep -q "erreur d'écriture" "$travail/erreurs"; then
        echo "velimo --help >/dev/full: status $statut, expected 1 and a write error"
        echoue=1
    fi
fi

if [ "$echoue" -ne 0 ]; then exit 1; fi
echo "the command line answers without a display"
