#!/usr/bin/env bash
# What re-runs and picture orientation cost, with the batch command and the catalog on.
#
# 1. A folder of PICTURES pictures (hard links to the corpus files, taken in turn): a first run,
#    then an unchanged second run with --only-changed, which should decode nothing.
# 2. The corpus with an EXIF Orientation tag put into every file (the values 1 to 8 in turn):
#    AutoRotate on and off, taken in turns so both see the same machine.
#
#   bench/incremental_cost.sh BATCH_PROGRAM CORPUS_FOLDER [PICTURES] [ROUNDS] [PART]
#
# PART is "both" (the default), "rerun" or "orientation".
set -euo pipefail
batch=$1
corpus=$2
pictures=${3:-1000}
rounds=${4:-3}
part=${5:-both}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >"$work/log" 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
# Wall seconds and CPU seconds (user + system) of one command, as "WALL CPU": on a machine
# shared with other work the CPU time is the steadier of the two.
timed() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" >"$work/log" 2>&1; } 2>"$work/time" || true
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}
convert() {
    "$batch" --quiet --set IgnoreX=0 --set IgnoreY=0 "$@"
}

# --- 1. A first run and an unchanged second run ---------------------------------------------------
if [ "$part" != orientation ]; then
mkdir -p "$work/many/nails"
mapfile -t files < <(ls "$corpus"/*.jpg)
for i in $(seq 0 $((pictures - 1))); do
    file=${files[$((i % ${#files[@]}))]}
    ln "$file" "$work/many/$(printf 'p%05d_' "$i")$(basename "$file")" 2>/dev/null \
        || cp "$file" "$work/many/$(printf 'p%05d_' "$i")$(basename "$file")"
done
echo "pictures: $(ls "$work/many"/*.jpg | wc -l)"
first=$(seconds convert --thumbnail-folder "$work/many/nails" "$work/many")
second=$(seconds convert --only-changed --thumbnail-folder "$work/many/nails" "$work/many")
kept=$(grep -a 'Number of Current Thumbnails' "$work/log" || echo "(no count line)")
echo "first run ${first}s, unchanged second run with --only-changed ${second}s ($kept)"
echo "second / first: $(echo "scale=4; $second / $first" | bc)"
fi
[ "$part" = rerun ] && exit 0

# --- 2. Orientation on and off ---------------------------------------------------------------------
mkdir -p "$work/turned/nails"
python3 - "$corpus" "$work/turned" <<'PY'
import os, struct, sys
corpus, out = sys.argv[1], sys.argv[2]
for i, name in enumerate(sorted(n for n in os.listdir(corpus) if n.endswith('.jpg'))):
    data = open(os.path.join(corpus, name), 'rb').read()
    value = i % 8 + 1
    tiff = b'II*\x00' + struct.pack('<I', 8) + struct.pack('<H', 1) \
        + struct.pack('<HHIHH', 0x0112, 3, 1, value, 0) + struct.pack('<I', 0)
    payload = b'Exif\x00\x00' + tiff
    segment = b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload
    open(os.path.join(out, name), 'wb').write(data[:2] + segment + data[2:] if data[:2] == b'\xff\xd8' else data)
PY
on_wall=0
off_wall=0
on_cpu=0
off_cpu=0
for i in $(seq 1 "$rounds"); do
    read -r on on_c < <(timed convert --set AutoRotate=1 --thumbnail-folder "$work/turned/nails" "$work/turned")
    read -r off off_c < <(timed convert --set AutoRotate=0 --thumbnail-folder "$work/turned/nails" "$work/turned")
    echo "round $i: AutoRotate on ${on}s (CPU ${on_c}s), off ${off}s (CPU ${off_c}s)"
    on_wall=$(echo "$on_wall + $on" | bc)
    off_wall=$(echo "$off_wall + $off" | bc)
    on_cpu=$(echo "$on_cpu + $on_c" | bc)
    off_cpu=$(echo "$off_cpu + $off_c" | bc)
done
echo "total wall: AutoRotate on ${on_wall}s, off ${off_wall}s, on / off $(echo "scale=4; $on_wall / $off_wall" | bc)"
echo "total CPU: AutoRotate on ${on_cpu}s, off ${off_cpu}s, on / off $(echo "scale=4; $on_cpu / $off_cpu" | bc)"
