#!/usr/bin/env bash
# The peak memory (maximum resident set, /usr/bin/time -v) of the batch command over the 24 MP
# pictures of a corpus with two workers: modern catalog and picture pages with copies, the same
# with SmoothThumbnails=1, and without copies (DisplaySize=0).
#
#   bench/screencopy_memory.sh BATCH_PROGRAM CORPUS_FOLDER [JOBS]
set -euo pipefail
batch=$1
corpus=$2
jobs=${3:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pictures"
cp "$corpus"/24mp_*.jpg "$work/pictures/"
export XDG_CONFIG_HOME="$work/config"
echo "pictures: $(ls "$work"/pictures/*.jpg | wc -l), --jobs $jobs"
echo "| run | peak RSS (MB) | seconds |"
echo "|---|---|---|"
for variant in "copies:" "copies+smooth:--set SmoothThumbnails=1" "no copies:--set DisplaySize=0"; do
    label=${variant%%:*}
    read -r -a extra <<<"${variant#*:}"
    rm -rf "$work/pictures/nails"
    mkdir "$work/pictures/nails"
    /usr/bin/time -v -o "$work/time" "$batch" --quiet --jobs "$jobs" --thumbnail-folder "$work/pictures/nails" \
        --set PageStyle=1 --set CreateImgHTML=1 "${extra[@]}" "$work/pictures" >/dev/null 2>&1 || true
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time")
    printf '| %s | %.1f | %s |\n' "$label" "$(echo "scale=1; $rss / 1024" | bc)" "$wall"
done
