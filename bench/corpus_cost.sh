#!/usr/bin/env bash
# Batch programs side by side over a corpus of real photographs, taken in turns (the order
# alternating each round) so that all see the same machine: CPU seconds (user + system) a round,
# which a shared machine disturbs far less than wall-clock time, and whether every thumbnail
# comes out byte for byte the same as the first program's.
#
#   bench/corpus_cost.sh CORPUS_FOLDER ROUNDS NAME=BATCH_PROGRAM NAME=BATCH_PROGRAM...
set -euo pipefail
corpus=$1
rounds=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"
mkdir "$work/photos"
cp "$corpus"/*.jpg "$work/photos/"
echo "pictures: $(ls "$work"/photos/*.jpg | wc -l)"

declare -A total
run() {
    local name=$1 program=$2
    rm -rf "$work/photos/nails.$name" && mkdir "$work/photos/nails.$name"
    /usr/bin/time -f "%U %S" -o "$work/time.txt" "$program" --quiet --no-html \
        --thumbnail-folder "$work/photos/nails.$name" --set IgnoreX=0 --set IgnoreY=0 \
        "$work/photos" > /dev/null 2>&1 || true
    # A run with broken pictures ends with status 4, which time notes on a line of its own first.
    tail -1 "$work/time.txt" | awk '{ printf "%.2f", $1 + $2 }'
}
programs=("$@")
for round in $(seq 1 "$rounds"); do
    line="round $round:"
    order=("${programs[@]}")
    if [ $((round % 2)) -eq 0 ]; then
        order=()
        for ((i = ${#programs[@]} - 1; i >= 0; i--)); do order+=("${programs[$i]}"); done
    fi
    for program in "${order[@]}"; do
        name=${program%%=*}
        seconds=$(run "$name" "${program#*=}")
        total[$name]=$(echo "${total[$name]:-0} + $seconds" | bc)
        line="$line $name ${seconds}s"
    done
    echo "$line"
done
first=${programs[0]%%=*}
for program in "${programs[@]}"; do
    name=${program%%=*}
    same=yes
    # Only the thumbnails count: programs that keep a thumbnail record write it beside them.
    diff -rq -x .orvinet-thumbnails "$work/photos/nails.$first" "$work/photos/nails.$name" > /dev/null || same=no
    echo "thumbnails of $name: $(ls "$work/photos/nails.$name" | wc -l)"
    echo "total $name: ${total[$name]}s (ratio to $first $(echo "scale=3; ${total[$name]} / ${total[$first]}" | bc); thumbnails identical to $first: $same)"
done
