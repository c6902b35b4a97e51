#!/usr/bin/env bash
# The batch command against the decoding floor (decode_floor: libjpeg-turbo at scale 1/8, the
# pixels thrown away), side by side in one run, in turns, ROUNDS times. Only the ratios of one run
# mean anything: absolute times differ between machines, and a shared machine is noisy.
#
#   bench/floor_bench.sh ORVINET_BATCH DECODE_FLOOR [CORPUS_FOLDER] [ROUNDS] [CORES]
#
# Everything runs on the first CORES processors (default 2, taskset), so that a machine with more
# cores measures what a two-core one would; CPUS=12,13 (a taskset list of CORES processors) picks
# others, away from what else runs on a shared machine:
# - default workers, catalog on (box 160 x 120)  vs CORES floor processes at once, the files split
#   so that each process has about the same number of bytes
# - --jobs 1, catalog on                         vs one floor process over all the files
# For each: wall time, processor time (user + system) and the busy share (processor time over
# wall time times the cores the run may use).
set -euo pipefail
batch=$(realpath "$1")
floor=$(realpath "$2")
corpus=$(realpath "${3:-/work/bench-corpus}")
rounds=${4:-3}
cores=${5:-2}
cpus=${CPUS:-0-$((cores - 1))}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_CONFIG_HOME" "$work/pictures/nails"
mapfile -t files < <(find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort)
for f in "${files[@]}"; do ln -s "$f" "$work/pictures/"; done

# Largest first into the process with the fewest bytes so far: parts of about equal bytes.
declare -a part_bytes=() part_lists=()
for ((p = 0; p < cores; ++p)); do
    part_bytes[$p]=0
    part_lists[$p]=$work/part$p
    : > "${part_lists[$p]}"
done
while read -r size name; do
    best=0
    for ((p = 1; p < cores; ++p)); do ((part_bytes[p] < part_bytes[best])) && best=$p; done
    part_bytes[$best]=$((part_bytes[best] + size))
    printf '%s\0' "$name" >> "${part_lists[$best]}"
done < <(stat -L -c '%s %n' "${files[@]}" | sort -rn)

# Runs a command under taskset; prints "wall_ms cpu_ms" (cpu: user + system of it and its children).
measure() {
    local t0 t1
    t0=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time" taskset -c "$cpus" "$@" > /dev/null 2>&1 || true
    t1=$(date +%s%N)
    awk -v w=$(((t1 - t0) / 1000000)) 'END { printf "%d %d\n", w, ($1 + $2) * 1000 }' "$work/time"
}
# The floor's processes, one per part, at once.
{
    echo 'for list in "$@"; do xargs -0 "'"$floor"'" < "$list" 2> /dev/null & done; wait'
} > "$work/floor_parts.sh"
args=(--quiet --set ThumbX=160 --set ThumbY=120 --thumbnail-folder "$work/pictures/nails")

echo "batch: $batch"
echo "corpus: $corpus (${#files[@]} files; floor parts of $(IFS=/; echo "${part_bytes[*]}") bytes)"
echo "machine: $(nproc) cores, measured on $cores (cpus $cpus), load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %22s %22s %22s %22s\n' round "default (wall cpu)" "floor x$cores" "jobs 1" "floor x1"
declare -a sum=(0 0 0 0 0 0 0 0)
# Round 0 warms the page cache and writes the thumbnails a first time; it is shown, not counted.
for ((r = 0; r <= rounds; ++r)); do
    a=($(measure "$batch" "${args[@]}" "$work/pictures"))
    b=($(measure bash "$work/floor_parts.sh" "${part_lists[@]}"))
    c=($(measure "$batch" "${args[@]}" --jobs 1 "$work/pictures"))
    d=($(measure "$floor" "${files[@]}"))
    printf '%-6s %15s %6s %15s %6s %15s %6s %15s %6s\n' "$r" "${a[0]}" "${a[1]}" "${b[0]}" "${b[1]}" "${c[0]}" "${c[1]}" "${d[0]}" "${d[1]}"
    ((r > 0)) || continue
    row=("${a[@]}" "${b[@]}" "${c[@]}" "${d[@]}")
    for i in "${!row[@]}"; do sum[$i]=$((sum[i] + row[i])); done
done
awk -v n="$cores" -v aw="${sum[0]}" -v ac="${sum[1]}" -v bw="${sum[2]}" -v bc="${sum[3]}" \
    -v cw="${sum[4]}" -v cc="${sum[5]}" -v dw="${sum[6]}" -v dc="${sum[7]}" 'BEGIN {
    printf "default / floor x%d: wall %.2f, processor time %.2f; busy %.0f%% against %.0f%%\n",
        n, aw / bw, ac / bc, 100 * ac / (aw * n), 100 * bc / (bw * n)
    printf "jobs 1 / floor x1:   wall %.2f, processor time %.2f; busy %.0f%% against %.0f%%\n",
        cw / dw, cc / dc, 100 * cc / cw, 100 * dc / dw
}'
