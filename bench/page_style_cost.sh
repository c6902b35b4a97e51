#!/usr/bin/env bash
# What the modern page style costs beside the classic one: the batch command over a corpus with
# PageStyle=0 and PageStyle=1 (which also writes every thumbnail at twice the box), taken in
# turns so that both see the same machine, each into a fresh thumbnail folder so nothing is kept
# from the round before. Prints each round and the ratio of the totals, modern / classic.
# Further arguments go to both runs (e.g. --set CreateImgHTML=1 for the picture pages too).
#
#   bench/page_style_cost.sh BATCH_PROGRAM CORPUS_FOLDER [ROUNDS [BATCH_ARGUMENTS...]]
set -euo pipefail
batch=$1
corpus=$2
rounds=${3:-5}
extra=("${@:4}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$corpus"/*.jpg "$work"/
export XDG_CONFIG_HOME="$work/config"

count=$(ls "$work"/*.jpg | wc -l)
echo "pictures: $count"
run() {
    local style=$1 start end
    rm -rf "$work/nails"
    mkdir "$work/nails"
    start=$(date +%s.%N)
    "$batch" --quiet --thumbnail-folder "$work/nails" --set IgnoreX=0 --set IgnoreY=0 \
        --set SingleMultiPage=1 --set PageStyle="$style" "${extra[@]}" "$work" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
classic_total=0
modern_total=0
for i in $(seq 1 "$rounds"); do
    # Alternate which style goes first, so neither always meets a warm or a cold cache.
    if (( i % 2 )); then
        classic=$(run 0)
        modern=$(run 1)
    else
        modern=$(run 1)
        classic=$(run 0)
    fi
    echo "round $i: classic ${classic}s, modern ${modern}s"
    classic_total=$(echo "$classic_total + $classic" | bc)
    modern_total=$(echo "$modern_total + $modern" | bc)
done
echo "total: classic ${classic_total}s, modern ${modern_total}s, ratio $(echo "scale=3; $modern_total / $classic_total" | bc)"
