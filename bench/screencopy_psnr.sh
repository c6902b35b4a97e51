#!/usr/bin/env bash
# The screen-size copies beside vipsthumbnail's, each measured by PSNR against a Lanczos-3
# reduction in doubles from the full-size decode (bench/screencopypsnr.cpp) at the same size.
# For each picture: our copy's raster (the filter alone), our copy as written (JPEG quality 85),
# vipsthumbnail --export-profile srgb's raster (PPM) and its JPEG at quality 85, and, to show what
# the profile export alone does to a picture without a profile, vipsthumbnail's raster without
# it; all at exactly our copy's size.
#
#   bench/screencopy_psnr.sh SCREENCOPY_PSNR_PROGRAM DISPLAY_SIZE PICTURE.jpg...
set -euo pipefail
program=$1
size=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '| picture | size | ours (raster) | ours (JPEG q85) | vips -e srgb (raster) | vips -e srgb (JPEG Q85) | vips, no -e (raster) |\n'
printf '|---|---|---|---|---|---|---|\n'
for picture in "$@"; do
    name=$(basename "$picture" .jpg)
    dims=$("$program" "$size" "$picture" | cut -f2)
    vipsthumbnail --no-rotate --export-profile srgb -s "${dims}!" -o "$work/%s.ppm" "$picture"
    vipsthumbnail --no-rotate --export-profile srgb -s "${dims}!" -o "$work/%s.jpg[Q=85]" "$picture"
    vipsthumbnail --no-rotate -s "${dims}!" -o "$work/plain-%s.ppm" "$picture"
    line=$("$program" "$size" "$picture" "$work/$name.ppm" "$work/$name.jpg" "$work/plain-$name.ppm")
    awk -F'\t' -v name="$name" '{
        split($3, a, " "); split($4, b, " "); split($5, c, " "); split($6, d, " "); split($7, e, " ");
        printf "| %s | %s | %s dB | %s dB | %s dB | %s dB | %s dB |\n", name, $2, a[2], b[2], c[2], d[2], e[2] }' <<<"$line"
done
