#!/usr/bin/env bash
# What turning embedded colour profiles into sRGB costs: the batch command over a corpus with
# ConvertToSrgb on and off, taken in turns (the order alternating each round), in CPU seconds
# (user + system) a round; first over the pictures as they are, then over copies of some of them
# that carry a wide-gamut profile (Adobe RGB, ProPhoto RGB, Wide Gamut RGB in turn, embedded with
# exiftool from Debian's colord-data). Also whether the thumbnails come out the same on and off:
# they must for pictures without a profile, and must not for the tagged ones.
#
#   bench/colour_cost.sh ORVINET_BATCH CORPUS_FOLDER ROUNDS [TAGGED_PICTURES]
#
# With COUNT_INSTRUCTIONS=1 each set is also run once each way on one worker under valgrind's
# callgrind, whose count of instructions a shared machine does not disturb at all (slow: about
# fifty times the CPU seconds).
set -euo pipefail
batch=$1
corpus=$2
rounds=$3
tagged_count=${4:-12}
profiles=(/usr/share/color/icc/colord/AdobeRGB1998.icc /usr/share/color/icc/colord/ProPhotoRGB.icc
    /usr/share/color/icc/colord/WideGamutRGB.icc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"

mkdir "$work/plain" "$work/tagged"
cp "$corpus"/*.jpg "$work/plain/"
i=0
for picture in "$corpus"/*.jpg; do
    [ "$i" -lt "$tagged_count" ] || break
    # Broken files and greyscale ones do not take part: exiftool refuses the first, and the
    # second keep their grey levels whatever their profile.
    if [ "$(exiftool -s3 -ColorComponents "$picture" 2>/dev/null)" != 3 ]; then
        continue
    fi
    copy="$work/tagged/$(basename "$picture")"
    if exiftool -q -q -o "$copy" "-ICC_Profile<=${profiles[$((i % ${#profiles[@]}))]}" "$picture" 2>/dev/null; then
        i=$((i + 1))
    fi
done
echo "pictures: $(ls "$work"/plain/*.jpg | wc -l) as they are, $(ls "$work"/tagged/*.jpg | wc -l) tagged"

run() {
    local folder=$1 convert=$2
    rm -rf "$folder/nails.$convert" && mkdir "$folder/nails.$convert"
    /usr/bin/time -f "%U %S" -o "$work/time.txt" "$batch" --quiet --no-html \
        --thumbnail-folder "$folder/nails.$convert" --set IgnoreX=0 --set IgnoreY=0 \
        --set ConvertToSrgb="$convert" "$folder" > /dev/null 2>&1 || true
    # A run with broken pictures ends with status 4, which time notes on a line of its own first.
    tail -1 "$work/time.txt" | awk '{ printf "%.2f", $1 + $2 }'
}

for set in plain tagged; do
    on=0
    off=0
    for round in $(seq 1 "$rounds"); do
        order=(1 0)
        [ $((round % 2)) -eq 0 ] && order=(0 1)
        line="$set round $round:"
        for convert in "${order[@]}"; do
            seconds=$(run "$work/$set" "$convert")
            if [ "$convert" = 1 ]; then on=$(echo "$on + $seconds" | bc); else off=$(echo "$off + $seconds" | bc); fi
            line="$line ConvertToSrgb=$convert ${seconds}s"
        done
        echo "$line"
    done
    same=yes
    diff -rq -x .orvinet-thumbnails "$work/$set/nails.1" "$work/$set/nails.0" > /dev/null || same=no
    echo "total $set: on ${on}s, off ${off}s (on/off $(echo "scale=4; $on / $off" | bc)); thumbnails the same on and off: $same"
    if [ "${COUNT_INSTRUCTIONS:-0}" = 1 ]; then
        declare -A counted
        for convert in 1 0; do
            rm -rf "$work/$set/nails.$convert" && mkdir "$work/$set/nails.$convert"
            valgrind --tool=callgrind --callgrind-out-file=/dev/null "$batch" --quiet --no-html --jobs 1 \
                --thumbnail-folder "$work/$set/nails.$convert" --set IgnoreX=0 --set IgnoreY=0 \
                --set ConvertToSrgb="$convert" "$work/$set" > /dev/null 2> "$work/callgrind.txt" || true
            counted[$convert]=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.txt")
        done
        echo "instructions $set: on ${counted[1]}, off ${counted[0]} (on/off $(echo "scale=5; ${counted[1]} / ${counted[0]}" | bc))"
    fi
done
