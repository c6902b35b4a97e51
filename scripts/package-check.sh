#!/usr/bin/env bash
# Builds the Debian package and checks it: its contents against the list of what it must install,
# its dependencies, the desktop entry and the AppStream metadata, then the programs unpacked into
# a temporary root: the batch command's version and a one-folder conversion, and the windowed
# program opening its manual from the Help menu (on a virtual display, with a stand-in xdg-open).
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir=$PWD
scripts/package.sh >/dev/null
deb=$(ls build-package/orvinet_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

# Contents: every file and link, nothing more, nothing less.
{
    echo "./usr/bin/orvinet -> ../lib/orvinet/bin/orvinet"
    echo "./usr/bin/orvinet-batch -> ../lib/orvinet/bin/orvinet-batch"
    echo "./usr/lib/orvinet/bin/orvinet"
    echo "./usr/lib/orvinet/bin/orvinet-batch"
    echo "./usr/lib/orvinet/manual -> ../../share/orvinet/manual"
    echo "./usr/share/applications/org.orvinet.Orvinet.desktop"
    echo "./usr/share/bash-completion/completions/orvinet-batch"
    for side in 16 22 24 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${side}x${side}/apps/orvinet.png"
    done
    echo "./usr/share/icons/hicolor/scalable/apps/orvinet.svg"
    echo "./usr/share/man/man1/orvinet-batch.1.gz"
    echo "./usr/share/metainfo/org.orvinet.Orvinet.metainfo.xml"
    echo "./usr/share/orvinet/manual/orvinet.html"
    for picture in manual/images/*.png; do
        echo "./usr/share/orvinet/$picture"
    done
} | LC_ALL=C sort >"$work/expected"
dpkg-deb -c "$deb" | grep -v '^d' | sed -E 's/^([^ ]+ +){5}//' | LC_ALL=C sort >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "the package's contents differ from the list"

# Library dependencies come from dpkg-shlibdeps; the font is recommended.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6core6 libjpeg62-turbo liblcms2-2 libheif1 libexiv2-27 libc6 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q fonts-ipafont-gothic <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the Japanese font is not recommended"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.orvinet.Orvinet.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.orvinet.Orvinet.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.orvinet.Orvinet.metainfo.xml"
for side in 16 48 256; do
    file "$root/usr/share/icons/hicolor/${side}x${side}/apps/orvinet.png" | grep -q "$side x $side" ||
        fail "the ${side} pixel icon is not ${side} x ${side}"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/orvinet.svg" || fail "the scalable icon is not SVG"
zcat "$root/usr/share/man/man1/orvinet-batch.1.gz" | grep -q '^\.TH ORVINET-BATCH 1' || fail "no manual page"

# The batch command from the unpacked root, with a store of its own.
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$XDG_RUNTIME_DIR" "$work/photos"
chmod 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/orvinet-batch" --version | grep -q '2\.0\.6\.3' || fail "orvinet-batch --version"
for i in 1 2 3; do
    printf 'P6\n320 240\n255\n' >"$work/p$i.ppm"
    head -c $((320 * 240 * 3)) /dev/urandom >>"$work/p$i.ppm"
    cjpeg -quality 80 "$work/p$i.ppm" >"$work/photos/photo$i.jpg"
done
"$root/usr/bin/orvinet-batch" --quiet "$work/photos" >"$work/log.txt" || fail "the conversion failed"
for made in _photo1.jpg _photo2.jpg _photo3.jpg index.html; do
    [ -s "$work/photos/$made" ] || fail "the conversion did not write $made"
done
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "the batch command wrote the store"

# The manual where the windowed program looks: ../manual/orvinet.html from the folder of its
# real file, with every picture the page shows.
program_folder=$(dirname "$(readlink -f "$root/usr/bin/orvinet")")
manual="$program_folder/../manual/orvinet.html"
[ -f "$manual" ] || fail "no manual at $manual"
grep -o 'src="images/[^"]*"' "$manual" | sed 's/^src="//; s/"$//' | sort -u | while read -r picture; do
    [ -f "$program_folder/../manual/$picture" ] || fail "the manual's picture $picture is missing"
done

# The installed program itself: Help > Manual hands the page to xdg-open.
mkdir -p "$work/fakebin"
cat >"$work/fakebin/xdg-open" <<'OPEN'
#!/bin/sh
printf '%s\n' "$1" >>"$OPENED"
OPEN
chmod +x "$work/fakebin/xdg-open"
cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
"$ORVINET" &
program=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvinet$' | head -1)
sleep 1
xdotool windowfocus --sync "$window"
xdotool key alt+h
sleep 0.5
xdotool key j
for _ in $(seq 1 50); do
    [ -s "$OPENED" ] && break
    sleep 0.2
done
xdotool windowfocus --sync "$window"
xdotool key alt+x
timeout 30 tail --pid="$program" -f /dev/null || kill "$program"
SESSION
chmod +x "$work/session.sh"
ORVINET="$root/usr/bin/orvinet" OPENED="$work/opened" PATH="$work/fakebin:$PATH" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$work/session.sh" >"$work/session.log" 2>&1 ||
    { cat "$work/session.log" >&2; fail "the windowed program did not run"; }
[ -s "$work/opened" ] || { cat "$work/session.log" >&2; fail "Help > Manual opened nothing"; }
opened=$(head -1 "$work/opened")
opened_path=${opened#file://}
[ "$(readlink -f "$opened_path")" = "$(readlink -f "$manual")" ] || fail "Help > Manual opened $opened, not $manual"

echo "package-check: Help > Manual opened $opened"
echo "package-check: $(basename "$deb") is complete and works from an unpacked root"
