#!/usr/bin/env bash
# Whether two builds of the batch command write the very same files: each makes the thumbnails
# and the catalog of the corpus in a folder of its own, for each of a few settings (classic and
# modern pages, smooth thumbnails off and on, picture pages with their screen-size copies, one
# worker and several, the smallest and the largest box), and every file the runs wrote is compared
# byte for byte. The records of the thumbnail folder and of the catalog are left out: they hold
# the times the files were written. What the command prints (the work log's lines of the pictures
# it could not convert) is compared too. Both runs take place in the same folder, one after the
# other, so that no path tells them apart; the minute a page says it was made ("Last Update: ...")
# is the one thing left out of a page.
#
#   bench/same_output.sh BATCH_BEFORE BATCH_AFTER [CORPUS_FOLDER]
#
# Prints one line per setting and, last, "same" or the files that differ; the exit status is 1
# when any file differs or exists on one side only.
set -euo pipefail
before=$(realpath "$1")
after=$(realpath "$2")
corpus=$(realpath "${3:-/work/bench-corpus}")

work=$(mktemp -d)
trap '[ -n "${KEEP_OUTPUT:-}" ] || rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_CONFIG_HOME"

settings=(
    "classic|--set ThumbX=160 --set ThumbY=120"
    "classic, one worker|--set ThumbX=160 --set ThumbY=120 --jobs 1"
    "classic, eight workers|--set ThumbX=160 --set ThumbY=120 --jobs 8"
    "classic, smooth|--set ThumbX=160 --set ThumbY=120 --set SmoothThumbnails=1"
    "modern|--set ThumbX=160 --set ThumbY=120 --set PageStyle=1"
    "modern, smooth|--set ThumbX=160 --set ThumbY=120 --set PageStyle=1 --set SmoothThumbnails=1"
    "modern, picture pages|--set ThumbX=160 --set ThumbY=120 --set PageStyle=1 --set CreateImgHTML=1"
    "classic, no catalog|--set ThumbX=160 --set ThumbY=120 --no-html"
    "classic, box 32 x 32|--set ThumbX=32 --set ThumbY=32"
    "modern, box 200 x 200|--set ThumbX=200 --set ThumbY=200 --set PageStyle=1"
)

# run BATCH RESULT ARGS...: the corpus as symbolic links in a folder, thumbnails in its nails
# folder; the folder becomes RESULT, with what the command printed in RESULT/printed.
run() {
    local batch=$1 result=$2 folder=$work/pictures
    shift 2
    rm -rf "$folder" "$result" && mkdir -p "$folder/nails"
    find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -exec ln -s {} "$folder/" \;
    "$batch" --quiet --thumbnail-folder "$folder/nails" "$@" "$folder" > "$work/printed" 2>&1 || true
    mv "$folder" "$result" && mv "$work/printed" "$result/printed"
}

# The files a run wrote: regular files only (the pictures are links), the records left out.
written() {
    (cd "$1" && find . -type f ! -name '.orvinet-thumbnails*' ! -name '.orvinet-catalog' | sort)
}

# same FILE_A FILE_B: byte for byte, but for the minute a page was made.
same() {
    cmp -s "$1" "$2" && return 0
    [[ $1 == *.html ]] || return 1
    cmp -s <(sed 's/Last Update: [^<]*//' "$1") <(sed 's/Last Update: [^<]*//' "$2")
}

status=0
for setting in "${settings[@]}"; do
    name=${setting%%|*}
    read -r -a args <<< "${setting#*|}"
    run "$before" "$work/before" "${args[@]}"
    run "$after" "$work/after" "${args[@]}"
    if ! diff <(written "$work/before") <(written "$work/after") > "$work/names"; then
        echo "$name: other files written:"
        sed 's/^/    /' "$work/names"
        status=1
        continue
    fi
    count=0
    differ=0
    while read -r file; do
        count=$((count + 1))
        if ! same "$work/before/$file" "$work/after/$file"; then
            echo "$name: $file differs"
            differ=$((differ + 1))
        fi
    done < <(written "$work/before")
    echo "$name: $count files, $differ differ"
    ((differ == 0)) || status=1
done
((status == 0)) && echo same
exit $status
