#!/usr/bin/env bash
# A photo archive as a tree: FOLDERS folders of PER_FOLDER pictures each (symbolic links to the
# corpus's decodable files, taken in turn), nested two levels (year / event), converted with
# --recursive once, then again with --recursive --only-changed. Reports the wall and CPU time of
# each run, its peak resident memory (/usr/bin/time -v), the exit status, the tree's summary
# lines, and how many files of the tree the second run gave a new modification time.
#
#   bench/tree_bench.sh BATCH_PROGRAM CORPUS_FOLDER [FOLDERS] [PER_FOLDER] [JOBS] [PART]
#
# FOLDERS 200, PER_FOLDER 100 and JOBS 3 by default; PART is "both" (the default) or "first".
# Extra settings for both runs can be given in TREE_BENCH_SETTINGS (e.g. "--set PageStyle=1").
set -euo pipefail
batch=$1
corpus=$2
folders=${3:-200}
perFolder=${4:-100}
jobs=${5:-3}
part=${6:-both}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
read -r -a extra <<<"${TREE_BENCH_SETTINGS:-}"

# The pictures a run can read: the corpus's broken files are left out.
mapfile -t files < <(ls "$corpus"/*.jpg | grep -v '/broken_')
events=$(( folders < 20 ? folders : 20 ))
years=$(( (folders + events - 1) / events ))
n=0
for f in $(seq 0 $((folders - 1))); do
    folder="$work/archive/$(printf '%04d' $((2000 + f / events)))/$(printf 'event%02d' $((f % events)))"
    mkdir -p "$folder"
    for p in $(seq 1 "$perFolder"); do
        file=${files[$((n % ${#files[@]}))]}
        ln -s "$file" "$folder/$(printf 'p%04d_' "$p")$(basename "$file")"
        n=$((n + 1))
    done
done
echo "tree: $n pictures in $folders folders ($years years of up to $events events), jobs $jobs"

run() {
    local name=$1
    shift
    local TIMEFORMAT='%R %U %S'
    set +e
    { time /usr/bin/time -v -o "$work/$name.mem" "$batch" --quiet --jobs "$jobs" --set IgnoreX=0 --set IgnoreY=0 \
        "${extra[@]}" "$@" --recursive "$work/archive" >"$work/$name.log" 2>"$work/$name.err"; } 2>"$work/$name.time"
    local status=$?
    set -e
    local peak
    peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/$name.mem")
    awk -v name="$name" -v status="$status" -v peak="$peak" \
        '{ printf "%s: wall %.1f s, CPU %.1f s, peak RSS %s MB, exit %d\n", name, $1, $2 + $3, peak, status }' \
        "$work/$name.time"
    grep -a -A11 '^\*\*\*\*\* Tree Summary' "$work/$name.log" | sed 's/^/    /' || true
}

# Every file of the tree with its modification time, the links to the corpus left out.
stamps() {
    find "$work/archive" -type f -printf '%P %T@\n' | sort
}

run first
[ "$part" = first ] && exit 0
stamps >"$work/before"
run unchanged --only-changed
stamps >"$work/after"
changed=$(comm -13 "$work/before" "$work/after" | wc -l)
echo "files of the tree with a new modification time after the unchanged run: $changed of $(wc -l <"$work/after")"
awk '{ print $1 }' "$work/first.time" "$work/unchanged.time" | paste -sd' ' |
    awk '{ printf "unchanged / first (wall): %.2f%%\n", 100 * $2 / $1 }'
