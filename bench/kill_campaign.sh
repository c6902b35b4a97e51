#!/bin/bash
# Kill campaign: runs of the batch command killed with SIGKILL at random moments, each followed by
# a normal run, and checks that no run ever takes a thumbnail for a photo and that no file is cut.
#
#   bench/kill_campaign.sh ORVINET_BATCH CORPUS [N]
#
# N trials (200 by default). Each trial links the JPEG files of CORPUS into a folder of its own
# (hard links: the command never writes a picture), sometimes lets an earlier run finish there
# first, then starts a run with --jobs 1, 2 or 8 at random, in the classic style without the
# catalog or the modern style with it and its picture pages (so with screen-size copies), kills it with SIGKILL after a random delay (up to the time
# a whole run takes), and makes a normal run with the same options. A trial fails when:
#   - a file a run makes only from one of its own thumbnails or copies is there ("__*", "*~2*",
#     "*@2x@2x*", "*@screen@*"),
#   - the normal run selects another number of files than the corpus has photos,
#   - the catalog or the work log names such a file,
#   - a thumbnail ("_*.jpg") does not decode whole with djpeg.
# It prints the figures: trials, runs killed while they were running, failures.
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 ORVINET_BATCH CORPUS [N]" >&2
    exit 2
fi
batch=$1
corpus=$2
trials=${3:-200}
command -v djpeg >/dev/null || { echo "djpeg is missing (apt install libjpeg-turbo-progs)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kill-campaign.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"
mkdir -p "$XDG_CONFIG_HOME"

photos=$(find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | wc -l)
[ "$photos" -gt 0 ] || { echo "no JPEG file in $corpus" >&2; exit 2; }

# Options of one style: 0 classic without the catalog, 1 modern with it and its picture pages.
style_options() {
    if [ "$1" = 1 ]; then
        echo "--set PageStyle=1 --set CreateImgHTML=1"
    else
        echo "--no-html"
    fi
}

# How long a whole run takes, in milliseconds, to spread the kills over it.
mkdir -p "$work/probe"
find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -exec ln {} "$work/probe/" \;
start_ns=$(date +%s%N)
"$batch" --quiet --jobs 2 --set PageStyle=1 --set CreateImgHTML=1 "$work/probe" >/dev/null 2>&1
full_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
rm -rf "$work/probe"
[ "$full_ms" -gt 50 ] || full_ms=50

kills=0
failures=0
fail() {
    failures=$((failures + 1))
    echo "trial $1 (jobs $2, style $3, earlier run $4, delay ${5}ms): $6" >&2
}

for ((trial = 1; trial <= trials; trial++)); do
    folder="$work/t$trial"
    mkdir -p "$folder"
    find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -exec ln {} "$folder/" \;
    jobs_choice=(1 2 8)
    jobs=${jobs_choice[RANDOM % 3]}
    style=$((RANDOM % 2))
    earlier=$((RANDOM % 3 == 0))
    # shellcheck disable=SC2046
    if [ "$earlier" = 1 ]; then
        "$batch" --quiet --jobs "$jobs" $(style_options $((RANDOM % 2))) "$folder" >/dev/null 2>&1
    fi
    delay=$(( (RANDOM * 32768 + RANDOM) % full_ms ))
    # shellcheck disable=SC2046
    "$batch" --quiet --jobs "$jobs" $(style_options "$style") "$folder" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then
        kills=$((kills + 1))
    fi
    wait "$pid" 2>/dev/null

    # shellcheck disable=SC2046
    log=$("$batch" --quiet --jobs "$jobs" $(style_options "$style") "$folder" 2>/dev/null)
    strays=$(cd "$folder" && find . -maxdepth 1 -type f \( -name '__*' -o -name '*~2*' -o -name '*@2x@2x*' -o -name '*@screen@*' \) | sort)
    if [ -n "$strays" ]; then
        fail "$trial" "$jobs" "$style" "$earlier" "$delay" "thumbnails of thumbnails: $(echo $strays)"
        rm -rf "$folder"
        continue
    fi
    selected=$(printf '%s\n' "$log" | sed -n 's/^Number of Selected Files : \([0-9]*\)$/\1/p' | head -1)
    if [ "$selected" != "$photos" ]; then
        fail "$trial" "$jobs" "$style" "$earlier" "$delay" "selected $selected files of $photos photos"
        rm -rf "$folder"
        continue
    fi
    if printf '%s\n' "$log" | grep -q -e '/__' -e '@2x@2x' -e '@screen@' -e '~2\.jpg' ||
        cat "$folder"/*.html 2>/dev/null | grep -q -e '"__' -e '/__' -e '@2x@2x' -e '@screen@' -e '~2\.jpg'; then
        fail "$trial" "$jobs" "$style" "$earlier" "$delay" "the catalog or the work log names a thumbnail of a thumbnail"
        rm -rf "$folder"
        continue
    fi
    for thumbnail in "$folder"/_*.jpg; do
        [ -e "$thumbnail" ] || continue
        if ! djpeg -outfile /dev/null "$thumbnail" 2>/dev/null; then
            fail "$trial" "$jobs" "$style" "$earlier" "$delay" "$(basename "$thumbnail") does not decode"
            break
        fi
    done
    rm -rf "$folder"
done

echo "photos per trial: $photos, a whole run: ${full_ms} ms"
echo "trials: $trials"
echo "kills: $kills"
echo "failures: $failures"
[ "$failures" = 0 ]
