#!/usr/bin/env bash
# HEIF thumbnails against vipsthumbnail, side by side in one run, over phone-size HEIF files made
# from the benchmark corpus: the batch command with thumbnails only (no catalog) on two workers and
# on one per core, and `vipsthumbnail -s WxH --export-profile srgb` over the same files, each
# REPEAT times in turns, with the wall time and the peak memory (/usr/bin/time) of each run.
#
#   bench/heif_bench.sh ORVINET_BATCH [CORPUS] [COUNT] [REPEAT] [BOX]
#
# The HEIF files (COUNT of them, 50 by default) are made once into $HEIF_BENCH_DIR
# (/work/bench-heif): each colour picture of CORPUS (/work/corpus) of 12 or 24 MP, brought to
# 4032 x 3024 (or 3024 x 4032) as a phone's 12 MP picture by vips, encoded by heif-enc at quality
# 50 with an embedded thumbnail fitted into 320 x 320 as phones write one, taken in turns until
# COUNT files are there. heif-enc writes one HEVC image, not the 512 x 512 tiles of a phone.
# Needs: libheif-examples, libvips-tools; ORVINET_BATCH built Release without sanitizers.
set -euo pipefail
batch=${1:?usage: bench/heif_bench.sh ORVINET_BATCH [CORPUS] [COUNT] [REPEAT] [BOX]}
corpus=${2:-/work/corpus}
count=${3:-50}
repeat=${4:-3}
box=${5:-160x120}
heifs=${HEIF_BENCH_DIR:-/work/bench-heif}

if [ "$(ls "$heifs"/*.heic 2>/dev/null | wc -l)" -lt "$count" ]; then
    mkdir -p "$heifs"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    sources=()
    for picture in "$corpus"/12mp_*.jpg "$corpus"/24mp_*.jpg; do
        case "$picture" in *gray* | *pano*) continue ;; esac
        sources+=("$picture")
    done
    for ((i = 0; i < count; ++i)); do
        picture=${sources[$((i % ${#sources[@]}))]}
        name=$(printf 'IMG_%04d.HEIC' $((i + 1)))
        [ -f "$heifs/$name" ] && continue
        width=$(vipsheader -f width "$picture")
        height=$(vipsheader -f height "$picture")
        if [ "$width" -ge "$height" ]; then size=4032x3024; else size=3024x4032; fi
        vips thumbnail "$picture" "$work/phone.jpg[Q=95]" "${size%x*}" --height "${size#*x}" --size force
        heif-enc -q 50 -t 320 "$work/phone.jpg" -o "$heifs/$name" >/dev/null
    done
fi

vipsheader "$heifs/IMG_0001.HEIC" >/dev/null || { echo "vipsthumbnail cannot read HEIF here" >&2; exit 1; }
echo "files: $count HEIF in $heifs ($(du -sh "$heifs" | cut -f1)), $(heif-info "$heifs/IMG_0001.HEIC" | grep -m1 'image:')," \
    "$(heif-info "$heifs/IMG_0001.HEIC" | grep -m1 'thumbnail:' | xargs)"
echo "box: $box; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "vips: $(vips --version)"

files=()
for ((i = 0; i < count; ++i)); do files+=("$(printf 'IMG_%04d.HEIC' $((i + 1)))"); done
out=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$out" "$home" ${work:+"$work"}' EXIT
mkdir -p "$home/config" "$out/vips"
measure() { # label command...: wall seconds and peak RSS in MB
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$out/time" "$@" >/dev/null 2>"$out/err" || { cat "$out/err" >&2; exit 1; }
    read -r seconds kilobytes <"$out/time"
    printf '%-34s %8.2f s %8d MB\n' "$label" "$seconds" $((kilobytes / 1024))
}
width=${box%x*}
height=${box#*x}
for ((round = 1; round <= repeat; ++round)); do
    echo "round $round"
    rm -f "$heifs"/_*.jpg "$heifs"/.orvinet-thumbnails
    measure "orvinet-batch --jobs 2" env HOME="$home" XDG_CONFIG_HOME="$home/config" \
        "$batch" --quiet --no-html --jobs 2 --set ThumbX="$width" --set ThumbY="$height" \
        --set IgnoreX=0 --set IgnoreY=0 "$heifs"
    rm -f "$heifs"/_*.jpg "$heifs"/.orvinet-thumbnails
    measure "orvinet-batch (one job a core)" env HOME="$home" XDG_CONFIG_HOME="$home/config" \
        "$batch" --quiet --no-html --set ThumbX="$width" --set ThumbY="$height" --set IgnoreX=0 --set IgnoreY=0 "$heifs"
    measure "vipsthumbnail -s $box" vipsthumbnail -s "$box" --export-profile srgb -o "$out/vips/%s.jpg" \
        "${files[@]/#/$heifs/}"
    measure "vipsthumbnail, VIPS_CONCURRENCY=2" env VIPS_CONCURRENCY=2 vipsthumbnail -s "$box" \
        --export-profile srgb -o "$out/vips/%s.jpg" "${files[@]/#/$heifs/}"
done
rm -f "$heifs"/_*.jpg "$heifs"/.orvinet-thumbnails
