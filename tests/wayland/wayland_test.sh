#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Velimo natively on Wayland, under Weston: with the headless backend it starts, writes
# nothing on its error stream, and a screenshot shows the picture opaque over a magenta
# desktop; with the X11 backend nested in Xvfb, which takes input, one stroke and the quit
# question as well.
set -euo pipefail
program="$(realpath "$1")"
if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null ||
    ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "weston or qt6-wayland missing: scripts/setup installs them"
    exit 77
fi
work_dir="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work_dir/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
pids=()
finish() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work_dir"
}
trap finish EXIT
printf '[shell]\nbackground-color=0xffff00ff\npanel-position=none\n' >"$work_dir/weston.ini"

wait_for_socket() {
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$1" ] && return 0; sleep 0.1; done
    echo "weston did not start"
    return 1
}

# The colour of a pixel of a PNG screenshot, as "r g b".
pixel() {
    python3 - "$1" "$2" "$3" <<'PY'
import struct, sys, zlib
path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
d = open(path, "rb").read()
i, idat = 8, b""
while i < len(d):
    n = struct.unpack(">I", d[i:i + 4])[0]
    kind, body = d[i + 4:i + 8], d[i + 8:i + 8 + n]
    if kind == b"IHDR":
        width, height, bits, colour_type = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    i += 12 + n
pixel_bytes = {2: 3, 6: 4}[colour_type]
raw, rows, previous = zlib.decompress(idat), [], bytearray(width * pixel_bytes)
stride = width * pixel_bytes + 1
for r in range(height):
    f, l = raw[r * stride], bytearray(raw[r * stride + 1:(r + 1) * stride])
    for k in range(len(l)):
        a = l[k - pixel_bytes] if k >= pixel_bytes else 0
        b, c = previous[k], previous[k - pixel_bytes] if k >= pixel_bytes else 0
        if f == 1: l[k] = (l[k] + a) & 255
        elif f == 2: l[k] = (l[k] + b) & 255
        elif f == 3: l[k] = (l[k] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            l[k] = (l[k] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(l)
    previous = l
print(*rows[y][x * pixel_bytes:x * pixel_bytes + 3])
PY
}

# --- Headless: the picture reaches the compositor opaque, nothing on the error stream.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=720 \
    --socket=velimo-test --idle-time=0 --debug --config="$work_dir/weston.ini" \
    >"$work_dir/weston.log" 2>&1 &
pids+=($!)
wait_for_socket velimo-test
mkdir "$work_dir/a"
cp "$program" "$work_dir/a/"
(cd "$work_dir/a" && WAYLAND_DISPLAY=velimo-test QT_QPA_PLATFORM=wayland ./velimo \
    >/dev/null 2>"$work_dir/a/errors") &
pids+=($!)
sleep 4
(cd "$work_dir" && WAYLAND_DISPLAY=velimo-test weston-screenshooter >/dev/null 2>&1)
capture="$(ls "$work_dir"/wayland-screenshot-*.png | head -n 1)"
picture_pixel="$(pixel "$capture" 640 200)"
panel_pixel="$(pixel "$capture" 640 712)"
[ "$picture_pixel" = "0 0 0" ] || { echo "the picture shows as $picture_pixel, not black"; exit 1; }
[ "$panel_pixel" = "255 128 64" ] || { echo "the tool panel shows as $panel_pixel"; exit 1; }
if [ -s "$work_dir/a/errors" ]; then echo "on the error stream:"; cat "$work_dir/a/errors"; exit 1; fi
kill "${pids[@]}" 2>/dev/null || true
pids=()
echo "wayland, headless: started, picture opaque, nothing on the error stream"

# --- Headless, in a window (xdg-shell): not full screen (the desktop shows around it), its size
# remembered, its place left to the compositor.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=720 \
    --socket=velimo-window --idle-time=0 --debug --config="$work_dir/weston.ini" \
    >"$work_dir/weston3.log" 2>&1 &
pids+=($!)
wait_for_socket velimo-window
mkdir "$work_dir/c"
cp "$program" "$work_dir/c/"
printf 'mode fullscreen\nsize 1100 600\n' >"$work_dir/c/velimo.window"
(cd "$work_dir/c" && WAYLAND_DISPLAY=velimo-window QT_QPA_PLATFORM=wayland ./velimo --window \
    >/dev/null 2>"$work_dir/c/errors") &
pids+=($!)
sleep 4
(cd "$work_dir/c" && WAYLAND_DISPLAY=velimo-window weston-screenshooter >/dev/null 2>&1)
capture="$(ls "$work_dir"/c/wayland-screenshot-*.png | head -n 1)"
desktop=0
for corner in "2 2" "1277 2" "2 717" "1277 717"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$capture" $corner)" = "255 0 255" ] && desktop=$((desktop + 1))
done
[ "$desktop" -gt 0 ] || { echo "in a window, it still covers the whole output"; exit 1; }
kept="$(cat "$work_dir/c/velimo.window")"
[ "$kept" = "$(printf 'mode window\nsize 1100 600')" ] ||
    { echo "the window's place kept as: $kept"; exit 1; }
if [ -s "$work_dir/c/errors" ]; then echo "on the error stream:"; cat "$work_dir/c/errors"; exit 1; fi
kill "${pids[@]}" 2>/dev/null || true
pids=()
echo "wayland, headless, in a window: framed by the compositor, its size kept, no position"

# --- Nested in Xvfb, with input: one stroke, then the quit question answered yes.
display=":$((200 + RANDOM % 50))"
Xvfb "$display" -screen 0 1300x760x24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY="$display" weston --backend=x11-backend.so --use-pixman --width=1280 --height=720 \
    --socket=velimo-input --idle-time=0 --config="$work_dir/weston.ini" \
    >"$work_dir/weston2.log" 2>&1 &
pids+=($!)
wait_for_socket velimo-input
mkdir "$work_dir/b"
cp "$program" "$work_dir/b/"
(cd "$work_dir/b" && exec env WAYLAND_DISPLAY=velimo-input QT_QPA_PLATFORM=wayland ./velimo \
    >/dev/null 2>"$work_dir/b/errors") &
velimo=$!
sleep 4
export DISPLAY="$display"
xdotool mousemove 600 300 mousedown 1 mousemove 640 320 mousemove 680 350 mouseup 1
sleep 1
[ -s "$work_dir/b/~100.bmp" ] || { echo "no history picture after the stroke"; exit 1; }
xdotool key Escape
sleep 1
xdotool key Return
for _ in $(seq 100); do kill -0 "$velimo" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$velimo" 2>/dev/null; then echo "the quit question did not end it"; exit 1; fi
wait "$velimo" || { echo "it ended with status $?"; exit 1; }
[ -s "$work_dir/b/velimo.prm" ] || { echo "no settings file at the quit"; exit 1; }
if [ -s "$work_dir/b/errors" ]; then echo "on the error stream:"; cat "$work_dir/b/errors"; exit 1; fi
echo "wayland, with input: a stroke, the quit question, a clean end"
