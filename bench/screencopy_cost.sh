#!/usr/bin/env bash
# What the screen-size copies cost, side by side in one script over a corpus: the batch command's
# whole run (modern catalog with picture pages: thumbnails, thumbnails at twice the box, copies,
# pages) against two vipsthumbnail -s 2048 processes that make only the copies of the same
# pictures, the files split into two halves. Taken in turns, each into fresh folders. The batch
# command runs with its default workers, with --jobs 2, without copies (DisplaySize=0) and with
# SmoothThumbnails=1. Prints each round and the mean of each.
#
#   bench/screencopy_cost.sh BATCH_PROGRAM CORPUS_FOLDER [ROUNDS]
set -euo pipefail
batch=$1
corpus=$2
rounds=${3:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pictures"
cp "$corpus"/*.jpg "$work/pictures/"
export XDG_CONFIG_HOME="$work/config"
mapfile -t files < <(ls "$work"/pictures/*.jpg)
half=$(( (${#files[@]} + 1) / 2 ))
first=("${files[@]:0:$half}")
second=("${files[@]:$half}")
echo "pictures: ${#files[@]} (vipsthumbnail: $half and $(( ${#files[@]} - half )))"

seconds() {
    local start end status=0
    start=$(date +%s.%N)
    "$@" >/dev/null 2>"$work/stderr" || status=$?
    end=$(date +%s.%N)
    # The corpus holds broken files on purpose: 4 (some pictures not converted) is the expected end.
    if (( status != 0 && status != 4 )); then
        echo "failed with $status: $(cat "$work/stderr")" >&2
        exit 1
    fi
    echo "$end - $start" | bc
}
orvinet() {
    rm -rf "$work/pictures/nails"
    mkdir "$work/pictures/nails"
    "$batch" --quiet --thumbnail-folder "$work/pictures/nails" --set IgnoreX=0 --set IgnoreY=0 --set PageStyle=1 \
        --set CreateImgHTML=1 "$@" "$work/pictures"
}
vips_two() {
    rm -rf "$work/vips"
    mkdir "$work/vips"
    vipsthumbnail -s 2048 -o "$work/vips/%s.jpg" "${first[@]}" &
    vipsthumbnail -s 2048 -o "$work/vips/%s.jpg" "${second[@]}" &
    wait
}

declare -A total
names=(orvinet orvinet_jobs2 orvinet_nocopy orvinet_smooth vips)
for name in "${names[@]}"; do total[$name]=0; done
for i in $(seq 1 "$rounds"); do
    line="round $i:"
    order=("${names[@]}")
    (( i % 2 )) || order=(vips orvinet_smooth orvinet_nocopy orvinet_jobs2 orvinet)
    for name in "${order[@]}"; do
        case $name in
        orvinet) t=$(seconds orvinet) ;;
        orvinet_jobs2) t=$(seconds orvinet --jobs 2) ;;
        orvinet_nocopy) t=$(seconds orvinet --set DisplaySize=0) ;;
        orvinet_smooth) t=$(seconds orvinet --set SmoothThumbnails=1) ;;
        vips) t=$(seconds vips_two) ;;
        esac
        total[$name]=$(echo "${total[$name]} + $t" | bc)
        line+=" $name ${t}s"
    done
    echo "$line"
done
echo "| run | mean seconds |"
echo "|---|---|"
for name in "${names[@]}"; do
    printf '| %s | %.3f |\n' "$name" "$(echo "scale=4; ${total[$name]} / $rounds" | bc)"
done
