#!/usr/bin/env bash
# What small files that declare huge pictures cost: each file of bench/make_hostile_jpegs.py
# alone in a folder, converted by each batch program given, with its time and peak memory
# (/usr/bin/time -v): wall-clock seconds, CPU seconds (user + system; on a shared machine the
# fairer figure) and peak resident memory. A run is stopped after LIMIT seconds (default 300).
#
#   bench/hostile_inputs.sh NAME=BATCH_PROGRAM [NAME=BATCH_PROGRAM...]
#   e.g. bench/hostile_inputs.sh before=/tmp/old/orvinet-batch after=build-release/bin/orvinet-batch
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
limit=${LIMIT:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_hostile_jpegs.py" "$work/files"
export XDG_CONFIG_HOME="$work/config" HOME="$work"

printf '%-20s %8s' file bytes
for program in "$@"; do printf ' | %-8s %8s %8s %8s %s' "${program%%=*}" "wall s" "CPU s" "peak MB" outcome; done
echo
for file in "$work"/files/*.jpg; do
    name=$(basename "$file")
    case "$name" in prog_cmyk_small.jpg) continue ;; esac
    printf '%-20s %8d' "$name" "$(stat -c %s "$file")"
    for program in "$@"; do
        folder="$work/run"
        rm -rf "$folder" && mkdir "$folder" && cp "$file" "$folder/"
        status=0
        timeout "$limit" /usr/bin/time -v -o "$work/time.txt" "${program#*=}" --quiet --no-html \
            --set IgnoreX=0 --set IgnoreY=0 "$folder" > "$work/log.txt" 2>&1 || status=$?
        if [ "$status" -eq 124 ]; then
            printf ' | %-8s %8s %8s %8s %s' "${program%%=*}" ">$limit" "-" "-" "stopped"
            continue
        fi
        seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time.txt")
        cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' "$work/time.txt")
        peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time.txt")
        if ls "$folder"/_*.jpg > /dev/null 2>&1; then outcome=thumbnail; else outcome=refused; fi
        printf ' | %-8s %8s %8s %8s %s' "${program%%=*}" "$seconds" "$cpu" "$peak" "$outcome"
    done
    echo
done
