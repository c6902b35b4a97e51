#!/usr/bin/env bash
# Two builds of the batch command over the same corpus, taken side by side in one run, in turns,
# ROUNDS times: the build before a change against the one after it (the machine may be shared:
# compare only figures of the same run). Catalog on, default jobs and --jobs 1.
#
#   bench/ab_bench.sh BATCH_A BATCH_B [CORPUS_FOLDER] [ROUNDS] [-- BATCH ARGUMENTS...]
#
# Prints milliseconds per round and, last, the ratio B/A of the totals for each setting.
set -euo pipefail
a=$(realpath "$1")
b=$(realpath "$2")
corpus=$(realpath "${3:-/work/bench-corpus}")
rounds=${4:-5}
shift $(($# < 4 ? $# : 4))
[ "${1:-}" = "--" ] && shift
extra=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_CONFIG_HOME" "$work/pictures/nails"
find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -exec ln -s {} "$work/pictures/" \;

now() { date +%s%N; }
timed() { # timed BATCH ARGS...: milliseconds of one run (status 4, broken pictures, is a run)
    local t0 t1
    rm -rf "$work/pictures/nails" && mkdir "$work/pictures/nails"
    t0=$(now)
    "$1" --quiet --thumbnail-folder "$work/pictures/nails" "${@:2}" "${extra[@]}" "$work/pictures" >/dev/null 2>&1 || true
    t1=$(now)
    echo $(((t1 - t0) / 1000000))
}

echo "A: $a"
echo "B: $b"
echo "corpus: $corpus ($(find "$work/pictures" -maxdepth 1 -type l | wc -l) files), extra: ${extra[*]:-none}"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %10s %10s %10s %10s\n' round "A default" "B default" "A jobs 1" "B jobs 1"
declare -a total=(0 0 0 0)
for ((r = 1; r <= rounds; ++r)); do
    # The order within a round alternates, so neither build always runs on a warmer cache.
    if ((r % 2)); then
        row=($(timed "$a") $(timed "$b") $(timed "$a" --jobs 1) $(timed "$b" --jobs 1))
    else
        bd=$(timed "$b"); ad=$(timed "$a"); b1=$(timed "$b" --jobs 1); a1=$(timed "$a" --jobs 1)
        row=("$ad" "$bd" "$a1" "$b1")
    fi
    printf '%-6s %10s %10s %10s %10s\n' "$r" "${row[@]}"
    for i in 0 1 2 3; do total[$i]=$((total[$i] + row[$i])); done
done
printf '%-6s %10s %10s %10s %10s\n' total "${total[@]}"
awk -v a="${total[0]}" -v b="${total[1]}" -v c="${total[2]}" -v d="${total[3]}" \
    'BEGIN { printf "ratios B/A: default %.3f   jobs 1 %.3f\n", b / a, d / c }'
