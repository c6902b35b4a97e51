#!/usr/bin/env bash
# The window's thread during a run over large pictures: the longest time between two ticks of a
# 10 ms timer, for each ui_gap_bench program given (e.g. the build before and after a change),
# in turns, ROUNDS times, over the corpus's 24 MP pictures (progressive ones included).
#
#   bench/ui_gap_bench.sh ROUNDS UI_GAP_BENCH... 
set -euo pipefail
rounds=$1
shift
corpus=${CORPUS:-/work/bench-corpus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/config"
for f in "$corpus"/24mp_*.jpg; do ln -s "$f" "$work/pictures/"; done
printf '[formMain]\nDirectory=%s\nIgnoreX=0\nIgnoreY=0\n' "$work/pictures" >"$work/config/Dorlesk_Mivra.ini"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(ls "$work/pictures" | wc -l) pictures of 24 MP"
for ((r = 1; r <= rounds; ++r)); do
    for program in "$@"; do
        rm -f "$work/pictures"/_* "$work/pictures"/*.html
        echo "round $r $program: $(XDG_CONFIG_HOME=$work/config HOME=$work QT_QPA_PLATFORM=offscreen "$program" "$work/pictures" 2>/dev/null | tail -1)"
    done
done
