#!/usr/bin/env bash
# Copies of some photographs of a corpus, each tagged with Adobe RGB, ProPhoto RGB, Wide Gamut RGB
# (Debian's colord-data) and Display P3 (written by colour_check with LittleCMS) in turn, checked
# by colour_check: the converted thumbnails are LittleCMS's conversion of the unconverted ones,
# and the table says what the JPEG's rounding and a thumbnail that drops the profile are off by.
#
#   bench/colour_check.sh COLOUR_CHECK CORPUS_FOLDER [PICTURES_PER_PROFILE]
set -euo pipefail
check=$1
corpus=$2
count=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$check" --write-display-p3 "$work/DisplayP3.icc"
# Colour pictures only: greyscale ones keep their grey levels, broken ones exiftool refuses.
colour=()
for picture in "$corpus"/*.jpg; do
    [ "$(exiftool -s3 -ColorComponents "$picture" 2>/dev/null)" = 3 ] && colour+=("$picture")
done
status=0
p=0
for profile in /usr/share/color/icc/colord/AdobeRGB1998.icc /usr/share/color/icc/colord/ProPhotoRGB.icc \
    /usr/share/color/icc/colord/WideGamutRGB.icc "$work/DisplayP3.icc"; do
    name=$(basename "$profile" .icc)
    mkdir "$work/$name"
    # Each profile takes other pictures of the corpus: every fourth, from its own place on.
    made=0
    for ((i = p; i < ${#colour[@]} && made < count; i += 4)); do
        picture=${colour[$i]}
        exiftool -q -q -o "$work/$name/$(basename "$picture")" "-ICC_Profile<=$profile" "$picture" 2>/dev/null || continue
        made=$((made + 1))
    done
    p=$((p + 1))
    echo "== $name"
    "$check" "$profile" "$work/$name"/*.jpg || status=1
done
exit $status
