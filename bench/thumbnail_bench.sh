#!/usr/bin/env bash
# Thumbnail rendering against djpeg over the benchmark corpus, with the check that skipping rows
# gives the very bytes of a decode of every row. Builds a Release copy of the engine without
# sanitizers beside the source tree and makes the corpus (odd samplings included) when missing.
#
#   bench/thumbnail_bench.sh [CORPUS_FOLDER] [REPEAT]
#
# Needs: apt-get install lomiri-wallpapers-20.04 mate-backgrounds libjpeg-turbo-progs libvips-tools
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
corpus=${1:-/work/bench-corpus}
repeat=${2:-3}
build=${BENCH_BUILD_DIR:-$source_dir/build-bench}

if [ ! -d "$corpus" ] || [ -z "$(ls "$corpus"/odd_* 2>/dev/null)" ]; then
    bash /work/shared/bench/make_corpus.sh "$corpus" --with-odd-sampling
fi

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_BENCH=ON \
    -DORVINET_SANITIZE=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target thumbnail_bench -j2 >/dev/null

echo "djpeg: $(djpeg -version 2>&1 | head -1)"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/thumbnail_bench" "$corpus" --repeat "$repeat"
