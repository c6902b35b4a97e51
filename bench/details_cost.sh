#!/usr/bin/env bash
# What the captions from the pictures' data and the order by the date taken cost: the batch
# command over a fresh copy of a corpus (a classic catalog) by name without those captions
# ("plain"), by name with all three ("captions": every picture's header read by exiv2 before the
# size check), and by the date taken with all three ("by date": the same reading, and the pictures
# rendered in another order), in turns, the order rotating each round; then each again with
# --only-changed over the folder it made, where every thumbnail is current and every date comes
# from the record, so no picture is opened. Means of wall seconds and CPU seconds (user + system)
# over the rounds. The corpus's broken files end each run with status 4.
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

kinds=(plain captions bydate)
declare -A settings=(
    [plain]="--set SortOrder=0"
    [captions]="--set SortOrder=0 --set DateTakenInfo=1 --set CameraInfo=1 --set TitleInfo=1"
    [bydate]="--set SortOrder=1 --set DateTakenInfo=1 --set CameraInfo=1 --set TitleInfo=1"
)

# One run; prints "wall cpu".
run() {
    local folder=$1
    shift
    /usr/bin/time -o "$work/time" -f '%e %U %S' "$batch" --quiet --jobs "$jobs" "$@" -- "$folder" >/dev/null 2>&1 || true
    tail -1 "$work/time" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

declare -A wall cpu
for kind in "${kinds[@]}"; do
    for phase in first rerun; do
        wall[$kind.$phase]=0
        cpu[$kind.$phase]=0
    done
done
for ((round = 0; round < rounds; ++round)); do
    for ((k = 0; k < ${#kinds[@]}; ++k)); do
        kind=${kinds[$(((k + round) % ${#kinds[@]}))]}
        rm -rf "$work/photos"
        mkdir "$work/photos"
        cp "$corpus"/*.jpg "$work/photos/"
        # shellcheck disable=SC2086 # the settings are words
        read -r w c < <(run "$work/photos" ${settings[$kind]})
        wall[$kind.first]=$(bc <<<"${wall[$kind.first]} + $w")
        cpu[$kind.first]=$(bc <<<"${cpu[$kind.first]} + $c")
        # shellcheck disable=SC2086
        read -r w c < <(run "$work/photos" --only-changed ${settings[$kind]})
        wall[$kind.rerun]=$(bc <<<"${wall[$kind.rerun]} + $w")
        cpu[$kind.rerun]=$(bc <<<"${cpu[$kind.rerun]} + $c")
    done
done
echo "pictures: $(ls "$corpus"/*.jpg | wc -l), --jobs $jobs, $rounds rounds"
printf '| run | wall s | CPU s | --only-changed re-run wall s | CPU s |\n|---|---|---|---|---|\n'
for kind in "${kinds[@]}"; do
    printf '| %s | %.3f | %.3f | %.3f | %.3f |\n' "$kind" \
        "$(bc -l <<<"${wall[$kind.first]} / $rounds")" "$(bc -l <<<"${cpu[$kind.first]} / $rounds")" \
        "$(bc -l <<<"${wall[$kind.rerun]} / $rounds")" "$(bc -l <<<"${cpu[$kind.rerun]} / $rounds")"
done
