#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop reads of it: the
# desktop entry, the AppStream metadata and the icons; and what a distribution reads: the
# copyright file, the changelog, whose newest version is the program's and the newest
# AppStream release's, and the manual pages.
set -eu
build="$1"
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null ||
    ! command -v dpkg-parsechangelog >/dev/null; then
    echo "desktop-file-validate, appstreamcli or dpkg-parsechangelog missing: scripts/setup installs them"
    exit 77
fi
prefixe=$(mktemp -d)
trap 'rm -rf "$prefixe"' EXIT
cmake --install "$build" --prefix "$prefixe" >/dev/null
test -x "$prefixe/bin/velimo"
desktop-file-validate "$prefixe/share/applications/org.velimo.Velimo.desktop"
appstreamcli validate --no-net "$prefixe/share/metainfo/org.velimo.Velimo.metainfo.xml"
grep -q '<svg' "$prefixe/share/icons/hicolor/scalable/apps/org.velimo.Velimo.svg"
for taille in 48 128 256; do
    png="$prefixe/share/icons/hicolor/${taille}x${taille}/apps/org.velimo.Velimo.png"
    # The PNG header gives the width and the height (big-endian, bytes 16 to 23).
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
    attendu=$(printf ' 0 0 %d %d 0 0 %d %d' $((taille / 256)) $((taille % 256)) \
        $((taille / 256)) $((taille % 256)))
    [ "$dimensions" = "$attendu" ] || { echo "$png: $dimensions"; exit 1; }
done

doc="$prefixe/share/doc/velimo"
head -n 1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
programme=$(env -i "$prefixe/bin/velimo" --version | head -n 1)
journal=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
parution=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$prefixe/share/metainfo/org.velimo.Velimo.metainfo.xml" | head -n 1)
if [ "$programme" != "velimo $journal" ] || [ "$parution" != "$journal" ]; then
    echo "versions differ: '$programme', changelog $journal, AppStream $parution"
    exit 1
fi

# The manual pages, English and French, read by man without a word from groff (as lintian
# reads them).
for page in "$prefixe/share/man/man6/velimo.6.gz" "$prefixe/share/man/fr/man6/velimo.6.gz"; do
    test -s "$page"
    if command -v man >/dev/null; then
        avis=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$avis" ] || { echo "$page: $avis"; exit 1; }
    fi
done
echo "installed tree valid"
