#!/usr/bin/env bash
# A run stopped part-way and taken up again: what the stop keeps, and what the re-run still does.
#
# 1. A whole run over a copy of the corpus (catalog on, multi-page), timed.
# 2. The same run over a fresh copy, stopped with SIGINT at SHARE of that time: the thumbnails
#    it leaves, whole and in the record; every link of its catalog pages reaching a file.
# 3. The --only-changed re-run over the stopped copy: how many thumbnails it counts current,
#    how many it writes; its files against those of the whole run, byte for byte.
#
#   bench/stop_resume.sh BATCH_PROGRAM CORPUS_FOLDER [SHARE] [JOBS] [PAGE_STYLE]
#
# SHARE is a fraction of the whole run's time (0.4 by default); JOBS is passed to --jobs (2);
# PAGE_STYLE is 0 for the classic pages (the default) or 1 for the modern ones.
set -euo pipefail
batch=$1
corpus=$2
share=${3:-0.4}
jobs=${4:-2}
style=${5:-0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
settings=(--set SingleMultiPage=1 --set Column=4 --set Row=2 --set CreateImgHTML=1 --set PageStyle="$style")

convert() {
    "$batch" --jobs "$jobs" "${settings[@]}" "$@"
}
# Every HREF and SRC of the folder's catalog pages that names no file there, one a line.
missing_links() {
    local folder=$1 page link
    for page in "$folder"/index*.html "$folder"/*.html; do
        [ -f "$page" ] || continue
        grep -aoiE '(href|src)="[^"#:]+"' "$page" | sed -E 's/^[^"]*"//; s/"$//' | while read -r link; do
            [ -e "$folder/$link" ] || echo "$(basename "$page") -> $link"
        done
    done | sort -u
}
record_lines() {
    local record=$1/.orvinet-thumbnails
    [ -f "$record" ] && echo $(($(wc -l <"$record") - 1)) || echo 0
}

cp -r "$corpus" "$work/whole"
cp -r "$corpus" "$work/stopped"
pictures=$(ls "$corpus" | grep -ciE '\.jpe?g$')

# --- 1. The whole run ------------------------------------------------------------------------------
start=$(date +%s.%N)
convert "$work/whole" >"$work/whole.log" 2>&1 || true
whole=$(echo "$(date +%s.%N) - $start" | bc)
echo "pictures: $pictures; whole run: ${whole}s, $(grep -a '^Result' "$work/whole.log")," \
    "$(ls "$work/whole"/index*.html | wc -l) catalog pages"

# --- 2. Stopped at SHARE of its time ---------------------------------------------------------------
delay=$(echo "$whole * $share" | bc -l)
"$batch" --jobs "$jobs" "${settings[@]}" "$work/stopped" >"$work/stopped.log" 2>&1 &
run=$!
sleep "$delay"
kill -INT "$run" 2>/dev/null || true
status=0
wait "$run" || status=$?
thumbnails=$(ls "$work/stopped" | grep '^_' | grep -vc '@2x\.jpg$' || true)
echo "stopped after ${delay}s: exit status $status; $(tail -n 1 "$work/stopped.log")"
echo "  $(grep -a '^Result' "$work/stopped.log" || echo '(no result line)');" \
    "thumbnails on disk $thumbnails (besides those at twice the box), record entries $(record_lines "$work/stopped");" \
    "catalog pages $(ls "$work/stopped"/index*.html 2>/dev/null | wc -l)" \
    "($(grep -a '^Number of Page' "$work/stopped.log" || echo 'no catalog'))"
broken=0
for thumbnail in "$work/stopped"/_*.jpg; do
    [ -f "$thumbnail" ] || continue
    [[ $thumbnail == *@2x.jpg ]] && continue
    [ "$(tail -c 2 "$thumbnail" | od -An -tx1 | tr -d ' ')" = ffd9 ] || broken=$((broken + 1))
done
echo "  thumbnails not ending with their end marker: $broken"
links=$(missing_links "$work/stopped")
echo "  links to missing files: $(printf '%s' "$links" | grep -c . || true)"
[ -z "$links" ] || printf '    %s\n' "$links"

# --- 3. The re-run of the changed pictures ---------------------------------------------------------
start=$(date +%s.%N)
convert --only-changed "$work/stopped" >"$work/again.log" 2>&1 || true
again=$(echo "$(date +%s.%N) - $start" | bc)
echo "--only-changed re-run: ${again}s; $(grep -a 'Number of Current Thumbnails' "$work/again.log");" \
    "$(grep -a '^Result' "$work/again.log")"
echo "  links to missing files: $(missing_links "$work/stopped" | grep -c . || true)"
differing=$(cd "$work/whole" && for f in _* index*.html; do cmp -s "$f" "$work/stopped/$f" || echo "$f"; done)
echo "  thumbnails and catalog pages differing from the whole run's: $(printf '%s' "$differing" | grep -c . || true)"
[ -z "$differing" ] || printf '    %s\n' $differing
