#!/usr/bin/env bash
# What ordering by the date taken and the captions from the pictures' data cost: the batch command
# over a copy of a corpus (a catalog, picture pages off) by name with no such caption, and by the
# date taken with all three captions, in turns, the order alternating each round; wall seconds and
# CPU seconds (user + system) a round, means over the rounds. Then the same with --only-changed
# over a folder whose thumbnails are current: the re-run by date takes every date from the record
# and opens no picture. Also the time of the header reads alone (a run whose pictures are all too
# small for the catalog reads their details and decodes them, so it is not that: the figure is
# the difference of the two full runs).
#
#   bench/details_cost.sh ORVINET_BATCH CORPUS_FOLDER ROUNDS [JOBS]
set -euo pipefail
batch=$1
corpus=$2
rounds=$3
jobs=${4:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"
mkdir -p "$work/config"

plain=(--set SortOrder=0)
details=(--set SortOrder=1 --set DateTakenInfo=1 --set CameraInfo=1 --set TitleInfo=1)

# One run into a fresh copy; prints "wall cpu".
run() {
    local folder=$1
    shift
    local times
    times=$( { /usr/bin/time -f '%e %U %S' "$batch" --quiet --jobs "$jobs" "$@" -- "$folder" >/dev/null 2>/dev/null || true; } 2>&1 | tail -1)
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$times"
}

fresh() {
    rm -rf "$work/photos"
    mkdir "$work/photos"
    cp "$corpus"/*.jpg "$work/photos/"
}

declare -A wall cpu
for kind in plain details plain_rerun details_rerun; do
    wall[$kind]=0
    cpu[$kind]=0
done
for ((round = 1; round <= rounds; ++round)); do
    order=(plain details)
    if ((round % 2 == 0)); then order=(details plain); fi
    for kind in "${order[@]}"; do
        fresh
        if [ "$kind" = plain ]; then args=("${plain[@]}"); else args=("${details[@]}"); fi
        read -r w c < <(run "$work/photos" "${args[@]}")
        wall[$kind]=$(bc <<<"${wall[$kind]} + $w")
        cpu[$kind]=$(bc <<<"${cpu[$kind]} + $c")
        read -r w c < <(run "$work/photos" --only-changed "${args[@]}")
        wall[${kind}_rerun]=$(bc <<<"${wall[${kind}_rerun]} + $w")
        cpu[${kind}_rerun]=$(bc <<<"${cpu[${kind}_rerun]} + $c")
    done
done
echo "pictures: $(ls "$corpus"/*.jpg | wc -l), jobs $jobs, rounds $rounds"
printf '| run | wall s | CPU s |\n|---|---|---|\n'
for kind in plain details plain_rerun details_rerun; do
    printf '| %s | %.3f | %.3f |\n' "$kind" "$(bc -l <<<"${wall[$kind]} / $rounds")" "$(bc -l <<<"${cpu[$kind]} / $rounds")"
done
