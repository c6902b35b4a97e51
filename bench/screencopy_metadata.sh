#!/usr/bin/env bash
# What exiftool finds in the screen-size copies: each picture given is copied, given an EXIF
# orientation (turned right), a GPS position, a camera make and an XMP creator, and converted with
# the modern picture pages; the copy's tags are listed (only JFIF and the file's own facts should
# be there) with its size, whose longest side must be DISPLAY_SIZE (or the picture's own).
#
#   bench/screencopy_metadata.sh BATCH_PROGRAM DISPLAY_SIZE PICTURE.jpg...
set -euo pipefail
batch=$1
size=$2
shift 2
command -v exiftool >/dev/null || { echo "needs exiftool (Debian package libimage-exiftool-perl)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures/nails"
for picture in "$@"; do
    cp "$picture" "$work/pictures/"
done
exiftool -q -overwrite_original -Orientation#=6 -GPSLatitude=35.36 -GPSLatitudeRef=N -GPSLongitude=138.73 \
    -GPSLongitudeRef=E -Make=TestCam -XMP:Creator=someone "$work"/pictures/*.jpg
XDG_CONFIG_HOME="$work/config" "$batch" --quiet --thumbnail-folder "$work/pictures/nails" --set PageStyle=1 \
    --set CreateImgHTML=1 --set DisplaySize="$size" "$work/pictures" >/dev/null
for copy in "$work"/pictures/nails/*@screen.jpg; do
    echo "== $(basename "$copy")"
    exiftool -a -G1 -s "$copy" | grep -v '^\[System\]\|^\[ExifTool\]'
done
