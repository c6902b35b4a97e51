#!/usr/bin/env bash
# What the catalog costs: the batch command over a corpus with the catalog off and on, taken
# in turns so that both see the same machine. With the catalog on, the size check decodes every
# picture and the conversion reuses its thumbnails, so the two should cost nearly the same.
#
#   bench/catalog_cost.sh BATCH_PROGRAM CORPUS_FOLDER [ROUNDS]
set -euo pipefail
batch=$1
corpus=$2
rounds=${3:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$corpus"/*.jpg "$work"/
mkdir "$work/nails"
export XDG_CONFIG_HOME="$work/config"

count=$(ls "$work"/*.jpg | wc -l)
echo "pictures: $count"
run() {
    local start end
    start=$(date +%s.%N)
    "$batch" --quiet --thumbnail-folder "$work/nails" --set IgnoreX=0 --set IgnoreY=0 "$@" "$work" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
off_total=0
on_total=0
for i in $(seq 1 "$rounds"); do
    off=$(run --no-html)
    on=$(run)
    echo "round $i: catalog off ${off}s, catalog on ${on}s"
    off_total=$(echo "$off_total + $off" | bc)
    on_total=$(echo "$on_total + $on" | bc)
done
echo "total: catalog off ${off_total}s, catalog on ${on_total}s, ratio $(echo "scale=3; $on_total / $off_total" | bc)"
