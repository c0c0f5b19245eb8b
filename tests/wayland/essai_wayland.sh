#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Velimo natively on Wayland, under Weston: with the headless backend it starts, writes
# nothing on its error stream, and a screenshot shows the picture opaque over a magenta
# desktop; with the X11 backend nested in Xvfb, which takes input, one stroke and the quit
# question as well.
set -euo pipefail
programme="$(realpath "$1")"
if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null ||
    ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "weston or qt6-wayland missing: scripts/setup installs them"
    exit 77
fi
travail="$(mktemp -d)"
export XDG_RUNTIME_DIR="$travail/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
pids=()
fin() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$travail"
}
trap fin EXIT
printf '[shell]\nbackground-color=0xffff00ff\npanel-position=none\n' >"$travail/weston.ini"

attend_socket() {
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$1" ] && return 0; sleep 0.1; done
    echo "weston did not start"
    return 1
}

# The colour of a pixel of a PNG screenshot, as "r g b".
pixel() {
    python3 - "$1" "$2" "$3" <<'PY'
import struct, sys, zlib
chemin, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
d = open(chemin, "rb").read()
i, idat = 8, b""
while i < len(d):
    n = struct.unpack(">I", d[i:i + 4])[0]
    genre, corps = d[i + 4:i + 8], d[i + 8:i + 8 + n]
    if genre == b"IHDR":
        largeur, hauteur, bits, type_couleur = struct.unpack(">IIBB", corps[:10])
    elif genre == b"IDAT":
        idat += corps
    i += 12 + n
octets = {2: 3, 6: 4}[type_couleur]
brut, lignes, avant = zlib.decompress(idat), [], bytearray(largeur * octets)
pas = largeur * octets + 1
for r in range(hauteur):
    f, l = brut[r * pas], bytearray(brut[r * pas + 1:(r + 1) * pas])
    for k in range(len(l)):
        a = l[k - octets] if k >= octets else 0
        b, c = avant[k], avant[k - octets] if k >= octets else 0
        if f == 1: l[k] = (l[k] + a) & 255
        elif f == 2: l[k] = (l[k] + b) & 255
        elif f == 3: l[k] = (l[k] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            l[k] = (l[k] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    lignes.append(l)
    avant = l
print(*lignes[y][x * octets:x * octets + 3])
PY
}

# --- Headless: the picture reaches the compositor opaque, nothing on the error stream.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=720 \
    --socket=velimo-essai --idle-time=0 --debug --config="$travail/weston.ini" \
    >"$travail/weston.log" 2>&1 &
pids+=($!)
attend_socket velimo-essai
mkdir "$travail/a"
cp "$programme" "$travail/a/"
(cd "$travail/a" && WAYLAND_DISPLAY=velimo-essai QT_QPA_PLATFORM=wayland ./velimo \
    >/dev/null 2>"$travail/a/erreurs") &
pids+=($!)
sleep 4
(cd "$travail" && WAYLAND_DISPLAY=velimo-essai weston-screenshooter >/dev/null 2>&1)
capture="$(ls "$travail"/wayland-screenshot-*.png | head -n 1)"
image="$(pixel "$capture" 640 200)"
panneau="$(pixel "$capture" 640 712)"
[ "$image" = "0 0 0" ] || { echo "the picture shows as $image, not black"; exit 1; }
[ "$panneau" = "255 128 64" ] || { echo "the tool panel shows as $panneau"; exit 1; }
if [ -s "$travail/a/erreurs" ]; then echo "on the error stream:"; cat "$travail/a/erreurs"; exit 1; fi
kill "${pids[@]}" 2>/dev/null || true
pids=()
echo "wayland, headless: started, picture opaque, nothing on the error stream"

# --- Nested in Xvfb, with input: one stroke, then the quit question answered yes.
affichage=":$((200 + RANDOM % 50))"
Xvfb "$affichage" -screen 0 1300x760x24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do DISPLAY="$affichage" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY="$affichage" weston --backend=x11-backend.so --use-pixman --width=1280 --height=720 \
    --socket=velimo-entree --idle-time=0 --config="$travail/weston.ini" \
    >"$travail/weston2.log" 2>&1 &
pids+=($!)
attend_socket velimo-entree
mkdir "$travail/b"
cp "$programme" "$travail/b/"
(cd "$travail/b" && exec env WAYLAND_DISPLAY=velimo-entree QT_QPA_PLATFORM=wayland ./velimo \
    >/dev/null 2>"$travail/b/erreurs") &
velimo=$!
sleep 4
export DISPLAY="$affichage"
xdotool mousemove 600 300 mousedown 1 mousemove 640 320 mousemove 680 350 mouseup 1
sleep 1
[ -s "$travail/b/~100.bmp" ] || { echo "no history picture after the stroke"; exit 1; }
xdotool key Escape
sleep 1
xdotool key Return
for _ in $(seq 100); do kill -0 "$velimo" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$velimo" 2>/dev/null; then echo "the quit question did not end it"; exit 1; fi
wait "$velimo" || { echo "it ended with status $?"; exit 1; }
[ -s "$travail/b/velimo.prm" ] || { echo "no settings file at the quit"; exit 1; }
if [ -s "$travail/b/erreurs" ]; then echo "on the error stream:"; cat "$travail/b/erreurs"; exit 1; fi
echo "wayland, with input: a stroke, the quit question, a clean end"
