#!/usr/bin/env bash
# Takes the picture of the main window for the manual and the README. On a virtual display the
# program starts on a folder of generated JPEG pictures, picks the subfolder "nails" as the
# thumbnail folder, converts every picture with the catalog on, then shows one in the preview.
# The window is saved as manual/images/mainwindow.png at its designed size, and made larger as
# manual/images/mainwindow-large.png (1000 x 800).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_SANITIZE=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-run -j2 --target orvinet

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures="$work/写真"
mkdir -p "$pictures/nails" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

# Eight 400 x 300 landscapes: sky, sun and hills, each in its own light.
for i in 1 2 3 4 5 6 7 8; do
    LC_ALL=C awk -v n="$i" 'BEGIN {
        w = 400; h = 300; printf "P6\n%d %d\n255\n", w, h
        sx = 60 + n * 37 % 280; sy = 50 + n * 13 % 60; hill = 150 + n * 17 % 60
        for (y = 0; y < h; y++) {
            for (x = 0; x < w; x++) {
                ridge = hill + 30 * sin((x + n * 40) / 45) + 15 * sin(x / 13)
                if (y > ridge) { r = 40 + n * 9; g = 110 + (y - ridge) / 2; b = 50 }
                else if ((x - sx) ^ 2 + (y - sy) ^ 2 < 600) { r = 255; g = 210; b = 80 }
                else { r = 70 + y / 3 + n * 8; g = 140 + y / 4; b = 230 - n * 6 }
                printf "%c%c%c", (r > 255 ? 255 : r), (g > 255 ? 255 : g), (b > 255 ? 255 : b)
            }
        }
    }' | cjpeg -quality 85 >"$pictures/IMG_000$i.JPG"
done
# One with a long name, as cameras and photographers give them: cut off at the designed size.
mv "$pictures/IMG_0008.JPG" "$pictures/2024-08-15_穂高連峰_涸沢からの朝焼け_0008.JPG"

cat >"$work/config/Dorlesk_Mivra.ini" <<INI
[formMain]
Directory=$pictures
INI

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
"$ORVINET" &
program=$!
window=$(xdotool search --sync --onlyvisible --name '^Orvinet$' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 409))
click() { xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1; sleep 0.5; }

# The thumbnail folder list: highlight an entry, go to the last one ("nails"), enter it.
click 250 200
xdotool key End Return
sleep 0.5
# Select every picture and create.
xdotool key alt+a
sleep 0.5
xdotool key alt+s
for _ in $(seq 1 100); do
    [ "$(ls "$PICTURES/nails" | wc -l)" -ge 8 ] && [ -e "$PICTURES/index.html" ] && break
    sleep 0.2
done
sleep 1
# One picture in the preview.
click 420 60
sleep 1
xwd -root -silent | xwdtopnm 2>/dev/null |
    pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" | pnmtopng >"$SHOT"
# Made larger: the lists and the preview take the room, a long name shows whole.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1000 800
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
xwd -root -silent | xwdtopnm 2>/dev/null |
    pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" | pnmtopng >"$LARGE_SHOT"
# The exit button's shortcut; the program stores its state and ends.
xdotool key alt+x
wait "$program"
SESSION
chmod +x "$work/session.sh"

mkdir -p manual/images
ORVINET="$root/build-run/bin/orvinet" PICTURES="$pictures" SHOT="$root/manual/images/mainwindow.png" \
    LARGE_SHOT="$root/manual/images/mainwindow-large.png" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$work/session.sh"
echo "screenshots: manual/images/mainwindow.png, manual/images/mainwindow-large.png"
