#!/usr/bin/env bash
# The screen-size copies beside vipsthumbnail's, each measured by PSNR against a Lanczos-3
# reduction in doubles from the full-size decode (bench/screencopypsnr.cpp) at the same size.
# For each picture: our copy's raster (the filter alone), our copy as written (JPEG quality 85),
# vipsthumbnail's raster (PPM) and its JPEG at quality 85, all at exactly our copy's size.
#
#   bench/screencopy_psnr.sh SCREENCOPY_PSNR_PROGRAM DISPLAY_SIZE PICTURE.jpg...
set -euo pipefail
program=$1
size=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '| picture | size | ours (raster) | ours (JPEG q85) | vipsthumbnail (raster) | vipsthumbnail (JPEG Q85) |\n'
printf '|---|---|---|---|---|---|\n'
for picture in "$@"; do
    name=$(basename "$picture" .jpg)
    dims=$("$program" "$size" "$picture" | cut -f2)
    vipsthumbnail --no-rotate --export-profile srgb -s "${dims}!" -o "$work/%s.ppm" "$picture"
    vipsthumbnail --no-rotate --export-profile srgb -s "${dims}!" -o "$work/%s.jpg[Q=85]" "$picture"
    line=$("$program" "$size" "$picture" "$work/$name.ppm" "$work/$name.jpg")
    awk -F'\t' -v name="$name" '{
        split($3, a, " "); split($4, b, " "); split($5, c, " "); split($6, d, " ");
        printf "| %s | %s | %s dB | %s dB | %s dB | %s dB |\n", name, $2, a[2], b[2], c[2], d[2] }' <<<"$line"
done
