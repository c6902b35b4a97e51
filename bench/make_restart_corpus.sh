#!/usr/bin/env bash
# Copies a corpus of JPEG files with restart markers written into them, losslessly (jpegtran, the
# same coefficients): every ROWS MCU rows (default 1), or every N MCUs when given as NB. Files
# jpegtran cannot rewrite (broken ones) are copied as they are. For measuring the thumbnails of
# pictures whose unread rows of blocks need not be decoded at all:
#
#   bench/make_restart_corpus.sh CORPUS_FOLDER OUT_FOLDER [ROWS|NB]
#   CPUS=12,13 bench/floor_bench.sh build-rel/bin/orvinet-batch build-rel/bin/decode_floor OUT_FOLDER
set -euo pipefail
corpus=$(realpath "$1")
out=$2
interval=${3:-1}
command -v jpegtran > /dev/null || { echo "jpegtran is missing (Debian: libjpeg-turbo-progs)" >&2; exit 2; }
mkdir -p "$out"
count=0
while IFS= read -r -d '' file; do
    name=$(basename "$file")
    if ! jpegtran -copy all -restart "$interval" "$file" > "$out/$name" 2> /dev/null; then
        cp "$file" "$out/$name"
    fi
    count=$((count + 1))
done < <(find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -print0)
echo "$count files in $out, restart markers every $interval"
