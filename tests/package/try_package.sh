#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package given and runs the installed program under Xvfb as an ordinary
# user, as someone who installed it would: one stroke, no message box, the history picture in
# the user's state directory, the settings in the user's configuration at a confirmed quit.
# Before that, without a display: --version and --help, and the manual page through man, in
# English and, under a French locale, in French.
set -euo pipefail
package="$(realpath "$1")"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$package" >/dev/null

user_name="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
    user_name=velimo-test
    id "$user_name" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user_name"
fi
home="$(getent passwd "$user_name" | cut -d: -f6)"
as_user() {
    if [ "$(id -un)" = "$user_name" ]; then "$@"; else runuser -u "$user_name" -- "$@"; fi
}
as_user rm -rf "$home/.local/state/velimo" "$home/.config/velimo"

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
without_display() {
    local errors
    errors="$(mktemp)"
    as_user env -i HOME="$home" PATH=/usr/bin:/bin "${locpath[@]}" MANPAGER=cat \
        MANWIDTH=80 "$@" 2>"$errors" || { cat "$errors" >&2; rm -f "$errors"; return 1; }
    if [ -s "$errors" ]; then cat "$errors" >&2; rm -f "$errors"; return 1; fi
    rm -f "$errors"
}
# The command's output holds the text expected.
check_output() {
    local expected="$1" text
    shift
    text="$(without_display "$@")" || { echo "$*: failed"; exit 1; }
    grep -qF -- "$expected" <<<"$text" || { echo "$*: no '$expected' in:"; echo "$text"; exit 1; }
}
# The system's configuration, a conffile kept on upgrades, every key commented out.
dpkg-deb -I "$package" conffiles | grep -qx /etc/xdg/velimo/velimo.conf ||
    { echo "/etc/xdg/velimo/velimo.conf is not a conffile"; exit 1; }
grep -q '^#locked = ' /etc/xdg/velimo/velimo.conf
check_output "velimo 2" /usr/bin/velimo --version
check_output "Usage: velimo [OPTION]" env LANG=en_US.UTF-8 /usr/bin/velimo --help
check_output "/usr/share/man/man6/velimo.6.gz" man -w velimo
check_output "velimo - kaleidoscope drawing toy, full screen or in a window" man velimo
check_output "~/.local/state/velimo/" man velimo
check_output "velimo - jouet de dessin kaléidoscopique, en plein écran ou dans une fenêtre" \
    env LANG=fr_FR.UTF-8 MANWIDTH=200 man velimo
check_output "TOUCHES" env LANG=fr_FR.UTF-8 man velimo
echo "installed package: --version, --help, and the manual page in English and in French"

# The server picks a display number no other server holds (-displayfd) unless one is asked for.
log="$(mktemp)"
display_file="$(mktemp)"
if [ -n "${VELIMO_DISPLAY:-}" ]; then
    echo "${VELIMO_DISPLAY#:}" >"$display_file"
    Xvfb "$VELIMO_DISPLAY" -ac -screen 0 1280x800x24 >/dev/null 2>&1 &
else
    Xvfb -displayfd 3 -ac -screen 0 1280x800x24 3>"$display_file" >/dev/null 2>&1 &
fi
xvfb=$!
program=""
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$log" "$display_file" "$locales"
}
trap finish EXIT
for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "Xvfb did not start"; exit 1; }
display=":$(head -n 1 "$display_file")"
export DISPLAY="$display"
for _ in $(seq 200); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb on $display does not answer"; exit 1; }

as_user env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin /usr/bin/velimo \
    >"$log" 2>&1 &
program=$!
windows() { xdotool search --onlyvisible --name '^Velimo$' 2>/dev/null | wc -l; }
for _ in $(seq 100); do [ "$(windows)" -ge 1 ] && break; sleep 0.1; done
[ "$(windows)" -eq 1 ] || { echo "no window"; cat "$log"; exit 1; }
sleep 0.5

xdotool mousemove 600 300 mousedown 1 mousemove 640 320 mousemove 680 350 mouseup 1
sleep 1
history="$home/.local/state/velimo/~100.bmp"
[ -s "$history" ] || { echo "no history picture at $history"; cat "$log"; exit 1; }
# A message box would be a second window of the program's.
[ "$(windows)" -eq 1 ] || { echo "a message box came up"; cat "$log"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Confirmation$' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool key Return
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then echo "the quit question did not end it"; exit 1; fi
program=""
[ -s "$home/.config/velimo/velimo.prm" ] || { echo "no settings file"; exit 1; }
echo "installed package: one stroke, no box, history and settings in the user's directories"
