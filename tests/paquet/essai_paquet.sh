#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package given and runs the installed program under Xvfb as an ordinary
# user, as someone who installed it would: one stroke, no message box, the history picture in
# the user's state directory, the settings in the user's configuration at a confirmed quit.
# Before that, without a display: --version and --help, and the manual page through man, in
# English and, under a French locale, in French.
set -euo pipefail
paquet="$(realpath "$1")"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$paquet" >/dev/null

utilisateur="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
    utilisateur=velimo-essai
    id "$utilisateur" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$utilisateur"
fi
maison="$(getent passwd "$utilisateur" | cut -d: -f6)"
comme_lui() {
    if [ "$(id -un)" = "$utilisateur" ]; then "$@"; else runuser -u "$utilisateur" -- "$@"; fi
}
comme_lui rm -rf "$maison/.local/state/velimo" "$maison/.config/velimo"

# A French locale for man: the system's, or one made for this test alone.
locales="$(mktemp -d)"
trap 'rm -rf "$locales"' EXIT
locpath=()
if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf-\?8'; then
    localedef -i fr_FR -f UTF-8 "$locales/fr_FR.UTF-8" ||
        { echo "no French locale to read the manual with: scripts/setup installs locales"; exit 1; }
    chmod -R a+rX "$locales"
    locpath=(LOCPATH="$locales")
fi
# What the user reads without a display: standard output alone, nothing on the error stream.
sans_ecran() {
    local erreurs
    erreurs="$(mktemp)"
    comme_lui env -i HOME="$maison" PATH=/usr/bin:/bin "${locpath[@]}" MANPAGER=cat \
        MANWIDTH=80 "$@" 2>"$erreurs" || { cat "$erreurs" >&2; rm -f "$erreurs"; return 1; }
    if [ -s "$erreurs" ]; then cat "$erreurs" >&2; rm -f "$erreurs"; return 1; fi
    rm -f "$erreurs"
}
# The command's output holds the text expected.
verifie() {
    local attendu="$1" texte
    shift
    texte="$(sans_ecran "$@")" || { echo "$*: failed"; exit 1; }
    grep -qF -- "$attendu" <<<"$texte" || { echo "$*: no '$attendu' in:"; echo "$texte"; exit 1; }
}
verifie "velimo 2" /usr/bin/velimo --version
verifie "Usage: velimo [OPTION]" env LANG=en_US.UTF-8 /usr/bin/velimo --help
verifie "/usr/share/man/man6/velimo.6.gz" man -w velimo
verifie "velimo - full-screen kaleidoscope drawing toy" man velimo
verifie "~/.local/state/velimo/" man velimo
verifie "velimo - jouet de dessin kaléidoscopique en plein écran" env LANG=fr_FR.UTF-8 man velimo
verifie "TOUCHES" env LANG=fr_FR.UTF-8 man velimo
echo "installed package: --version, --help, and the manual page in English and in French"

affichage="${VELIMO_AFFICHAGE:-:$((90 + RANDOM % 100))}"
Xvfb "$affichage" -ac -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
journal="$(mktemp)"
programme=""
fin() {
    [ -n "$programme" ] && kill "$programme" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$journal" "$locales"
}
trap fin EXIT
export DISPLAY="$affichage"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

comme_lui env -i HOME="$maison" DISPLAY="$affichage" PATH=/usr/bin:/bin /usr/bin/velimo \
    >"$journal" 2>&1 &
programme=$!
fenetres() { xdotool search --onlyvisible --name '^Velimo$' 2>/dev/null | wc -l; }
for _ in $(seq 100); do [ "$(fenetres)" -ge 1 ] && break; sleep 0.1; done
[ "$(fenetres)" -eq 1 ] || { echo "no window"; cat "$journal"; exit 1; }
sleep 0.5

xdotool mousemove 600 300 mousedown 1 mousemove 640 320 mousemove 680 350 mouseup 1
sleep 1
historique="$maison/.local/state/velimo/~100.bmp"
[ -s "$historique" ] || { echo "no history picture at $historique"; cat "$journal"; exit 1; }
# A message box would be a second window of the program's.
[ "$(fenetres)" -eq 1 ] || { echo "a message box came up"; cat "$journal"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Confirmation$' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool key Return
for _ in $(seq 100); do kill -0 "$programme" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$programme" 2>/dev/null; then echo "the quit question did not end it"; exit 1; fi
programme=""
[ -s "$maison/.config/velimo/velimo.prm" ] || { echo "no settings file"; exit 1; }
echo "installed package: one stroke, no box, history and settings in the user's directories"
