#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop reads of it: the
# desktop entry, the AppStream metadata and the icons; and what a distribution reads: the
# copyright file, the changelog, whose newest version is the program's and the newest
# AppStream release's, the system's configuration and the manual pages.
set -eu
build="$1"
catalogues="$2"  # the repository's po directory: LINGUAS, en.po, fr.po…
languages=$(grep -v '^#' "$catalogues/LINGUAS")
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null ||
    ! command -v dpkg-parsechangelog >/dev/null; then
    echo "desktop-file-validate, appstreamcli or dpkg-parsechangelog missing: scripts/setup installs them"
    exit 77
fi
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/velimo"
desktop-file-validate "$prefix/share/applications/org.velimo.Velimo.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.velimo.Velimo.metainfo.xml"
# The texts' catalogues, found by the installed program beside itself; the desktop entry and
# the AppStream metadata carry the translations of every language of po/LINGUAS.
desktop="$prefix/share/applications/org.velimo.Velimo.desktop"
metainfo="$prefix/share/metainfo/org.velimo.Velimo.metainfo.xml"
for language in $languages; do
    test -s "$prefix/share/locale/$language/LC_MESSAGES/velimo.mo"
    [ "$language" = en ] && continue
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=" "$desktop" || { echo "$desktop: no $key[$language]"; exit 1; }
    done
    grep -q "<summary xml:lang=\"$language\">" "$metainfo" || { echo "$metainfo: no $language summary"; exit 1; }
    grep -q "<p xml:lang=\"$language\">" "$metainfo" || { echo "$metainfo: no $language description"; exit 1; }
    # --help in the language, not in English.
    help=$(env -i LANGUAGE="$language" LANG=en_US.UTF-8 "$prefix/bin/velimo" --help | head -n 1)
    [ "$help" != "Usage: velimo [OPTION]" ] || { echo "--help in $language: $help"; exit 1; }
done
[ "$(env -i "$prefix/bin/velimo" --help | head -n 1)" = "Utilisation : velimo [OPTION]" ]
[ "$(env -i LANG=en_US.UTF-8 "$prefix/bin/velimo" --help | head -n 1)" = "Usage: velimo [OPTION]" ]
grep -qx 'GenericName\[fr\]=Dessin kaléidoscopique' \
    "$prefix/share/applications/org.velimo.Velimo.desktop"
grep -q '<summary xml:lang="fr">Dessin kaléidoscopique en plein écran</summary>' \
    "$prefix/share/metainfo/org.velimo.Velimo.metainfo.xml"
# Drawn with fingers on a touch screen and with a pen too.
for control in pointing keyboard touch tablet; do
    grep -q "<control>$control</control>" "$prefix/share/metainfo/org.velimo.Velimo.metainfo.xml"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/org.velimo.Velimo.svg"
for size in 48 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/org.velimo.Velimo.png"
    # The PNG header gives the width and the height (big-endian, bytes 16 to 23).
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
    expected=$(printf ' 0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) \
        $((size / 256)) $((size % 256)))
    [ "$dimensions" = "$expected" ] || { echo "$png: $dimensions"; exit 1; }
done

# The system's configuration: every key there, commented out at its default.
conf="$prefix/etc/xdg/velimo/velimo.conf"
test -s "$conf"
if grep -v '^[[:space:]]*#' "$conf" | grep -q '[^[:space:]]'; then
    echo "$conf: a line that is not a comment"; exit 1
fi
for key in window quit pictures sound print print-delay start language locked; do
    grep -q "^#$key = " "$conf" || { echo "$conf: no key $key"; exit 1; }
done

doc="$prefix/share/doc/velimo"
head -n 1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
program=$(env -i "$prefix/bin/velimo" --version | head -n 1)
changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$prefix/share/metainfo/org.velimo.Velimo.metainfo.xml" | head -n 1)
if [ "$program" != "velimo $changelog_version" ] || [ "$release" != "$changelog_version" ]; then
    echo "versions differ: '$program', changelog $changelog_version, AppStream $release"
    exit 1
fi

# The manual pages, English and every translation, read by man without a word from groff (as
# lintian reads them), and found by man -L in each language.
for language in $languages; do
    if [ "$language" = en ]; then
        page="$prefix/share/man/man6/velimo.6.gz"
    else
        page="$prefix/share/man/$language/man6/velimo.6.gz"
    fi
    test -s "$page" || { echo "no manual page $page"; exit 1; }
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
        # man -L finds the page in that language (its first heading is the page's own).
        found=$(MANPATH="$prefix/share/man" LC_ALL=C.UTF-8 MANWIDTH=80 \
            man --warnings -L "$language" 6 velimo 2>&1 >/dev/null)
        [ -z "$found" ] || { echo "man -L $language velimo: $found"; exit 1; }
        shown=$(MANPATH="$prefix/share/man" LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$language" 6 velimo |
            sed -n 4p)
        expected=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" | sed -n 4p)
        [ -n "$shown" ] && [ "$shown" = "$expected" ] ||
            { echo "man -L $language velimo shows '$shown', not '$expected'"; exit 1; }
    fi
done
echo "installed tree valid"
