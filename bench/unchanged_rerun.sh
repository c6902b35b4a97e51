#!/usr/bin/env bash
# A folder converted once, then converted again with --only-changed while nothing changed: how
# long each run takes, and whether the re-run touched any file (a new modification time or a new
# inode, that is a file written again) or the folder itself (a file made or removed in it).
#
#   bench/unchanged_rerun.sh BATCH_PROGRAM CORPUS_FOLDER [PAGE_STYLE] [JOBS] [COPIES]
#
# The pictures are linked (hard links where the corpus is on the same file system, else copied)
# into a work folder COPIES times over (1 by default) under new names, so a larger folder needs no
# more disk. PAGE_STYLE is 0 for the classic pages (the default) or 1 for the modern ones; JOBS is
# passed to --jobs (2). Picture pages are on, several catalog pages.
set -euo pipefail
batch=$1
corpus=$2
style=${3:-0}
jobs=${4:-2}
copies=${5:-1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
folder="$work/photos"
mkdir -p "$folder"
settings=(--set SingleMultiPage=1 --set Column=4 --set Row=5 --set CreateImgHTML=1 --set PageStyle="$style")

for ((copy = 1; copy <= copies; copy++)); do
    for picture in "$corpus"/*; do
        case "${picture,,}" in
        *.jpg | *.jpeg) ;;
        *) continue ;;
        esac
        name="c${copy}_$(basename "$picture")"
        ln "$picture" "$folder/$name" 2>/dev/null || cp "$picture" "$folder/$name"
    done
done
pictures=$(find "$folder" -maxdepth 1 -type f | wc -l)

# Every file of the folder, hidden ones included: name, inode, modification time in nanoseconds.
snapshot() {
    find "$folder" -maxdepth 1 -type f -printf '%f %i %T@\n' | sort
}
# The run's time in seconds; its peak memory (KiB, where /usr/bin/time is there) in $work/peak.
timed() {
    local start end measure=()
    [ -x /usr/bin/time ] && measure=(/usr/bin/time -f %M -o "$work/peak")
    echo "?" >"$work/peak"
    start=$(date +%s.%N)
    "${measure[@]}" "$batch" --quiet --jobs "$jobs" "${settings[@]}" "$@" "$folder" >"$work/run.log" 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

first=$(timed)
echo "pictures: $pictures; first run: ${first}s (peak $(tail -n 1 "$work/peak") KiB), $(grep -a '^Result' "$work/run.log")," \
    "$(ls "$folder"/index*.html | wc -l) catalog pages, $(find "$folder" -maxdepth 1 -type f | wc -l) files"
before=$(snapshot)
folder_before=$(stat -c '%Y.%y' "$folder")

rerun=$(timed --only-changed)
after=$(snapshot)
folder_after=$(stat -c '%Y.%y' "$folder")
echo "unchanged --only-changed re-run: ${rerun}s ($(echo "scale=1; 100 * $rerun / $first" | bc)% of the first," \
    "peak $(tail -n 1 "$work/peak") KiB)," \
    "$(grep -a '^Number of Current Thumbnails' "$work/run.log")"
changed=$(diff <(echo "$before") <(echo "$after") | grep -c '^>' || true)
echo "files with a new time or inode: $changed; folder changed: $([ "$folder_before" = "$folder_after" ] && echo no || echo yes);" \
    "journal left: $([ -e "$folder/.orvinet-thumbnails.journal" ] && echo yes || echo no)"
if [ "$changed" -gt 0 ]; then
    diff <(echo "$before") <(echo "$after") | grep '^>' | head -20
    exit 1
fi
