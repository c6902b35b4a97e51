#!/usr/bin/env bash
# The batch command against djpeg over the benchmark corpus, taken side by side in one run, in
# turns, ROUNDS times (the machine may be shared: compare only figures of the same run).
#
#   bench/batch_bench.sh ORVINET_BATCH [CORPUS_FOLDER] [ROUNDS] [LINKS]
#
# - default jobs, catalog on       vs two djpeg -scale 1/8 at once, each over half of the files
# - --jobs 1, catalog on           vs one djpeg -scale 1/8 at a time over all the files
# - greyscale 24 MP, --jobs 1      vs djpeg -dct int over the same file
# - peak memory (max RSS) with --jobs 1 and --jobs 2
# - peak memory over a folder of LINKS links (default 20000; 0 skips it): every corpus file
#   once, then the small ones over and over
#
# The pictures are links in a scratch folder: the command writes its pages beside them and its
# thumbnails into a folder below, never into the corpus. Needs djpeg (libjpeg-turbo-progs) and
# /usr/bin/time.
set -euo pipefail
batch=$(realpath "$1")
corpus=$(realpath "${2:-/work/bench-corpus}")
rounds=${3:-3}
links=${4:-20000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_CONFIG_HOME" "$work/pictures/nails" "$work/grey/nails"
mapfile -t files < <(find "$corpus" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort)
for f in "${files[@]}"; do ln -s "$f" "$work/pictures/"; done
grey=$(find "$corpus" -maxdepth 1 -name '24mp_*gray*.jpg' | head -1)
ln -s "$grey" "$work/grey/"
first=() second=()
for i in "${!files[@]}"; do
    if ((i % 2 == 0)); then first+=("${files[$i]}"); else second+=("${files[$i]}"); fi
done

now() { date +%s%N; }
ms() { echo $(((${2} - ${1}) / 1000000)); }
djpeg_all() { for f in "$@"; do djpeg $DJPEG_ARGS -outfile /dev/null "$f" 2>/dev/null || true; done; }
run_batch() { "$batch" --quiet --thumbnail-folder "$1/nails" "${@:2}" "$1" >/dev/null 2>&1 || true; }

echo "batch: $batch"
echo "corpus: $corpus (${#files[@]} files), grey: $(basename "$grey")"
echo "djpeg: $(djpeg -version 2>&1 | head -1)"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %10s %10s %10s %10s %10s %10s\n' round "default" "2x djpeg" "jobs 1" "1x djpeg" "grey" "djpeg int"
declare -A total=()
for ((r = 1; r <= rounds; ++r)); do
    t0=$(now); run_batch "$work/pictures"; t1=$(now)
    DJPEG_ARGS="-scale 1/8"; djpeg_all "${first[@]}" & djpeg_all "${second[@]}" & wait; t2=$(now)
    run_batch "$work/pictures" --jobs 1; t3=$(now)
    djpeg_all "${files[@]}"; t4=$(now)
    for k in 1 2 3; do run_batch "$work/grey" --no-html --jobs 1; done; t5=$(now)
    DJPEG_ARGS="-dct int"; for k in 1 2 3; do djpeg_all "$grey"; done; t6=$(now)
    row=($(ms $t0 $t1) $(ms $t1 $t2) $(ms $t2 $t3) $(ms $t3 $t4) $(ms $t4 $t5) $(ms $t5 $t6))
    printf '%-6s %10s %10s %10s %10s %10s %10s\n' "$r" "${row[@]}"
    for i in "${!row[@]}"; do total[$i]=$((${total[$i]:-0} + ${row[$i]})); done
done
printf '%-6s %10s %10s %10s %10s %10s %10s\n' total "${total[0]}" "${total[1]}" "${total[2]}" "${total[3]}" "${total[4]}" "${total[5]}"
awk -v a="${total[0]}" -v b="${total[1]}" -v c="${total[2]}" -v d="${total[3]}" -v e="${total[4]}" -v f="${total[5]}" \
    'BEGIN { printf "ratios: default/2x djpeg %.2f   jobs 1/1x djpeg %.2f   grey/djpeg int %.2f\n", a / b, c / d, e / f }'

# The corpus holds broken files, so the command ends with status 4 (some pictures not converted).
peak() { /usr/bin/time -f %M "$batch" --quiet --thumbnail-folder "$1/nails" "${@:2}" "$1" 2>&1 >/dev/null | tail -1 || true; }
echo "peak memory, corpus: --jobs 1 $(peak "$work/pictures" --jobs 1) KB, --jobs 2 $(peak "$work/pictures" --jobs 2) KB"

if ((links > 0)); then
    mkdir -p "$work/many/nails"
    small=()
    for f in "${files[@]}"; do
        ln -s "$f" "$work/many/"
        case $(basename "$f") in small_*) small+=("$f") ;; esac
    done
    # One process makes all the links; a process per link takes minutes.
    python3 - "$work/many" "$links" "${#files[@]}" "${small[@]}" <<'PY'
import os, sys
folder, links, first, small = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
for i in range(first, links):
    os.symlink(small[i % len(small)], os.path.join(folder, "link%05d.jpg" % i))
PY
    t0=$(now)
    kb=$(peak "$work/many" --set IgnoreX=0 --set IgnoreY=0)
    t1=$(now)
    echo "peak memory, $links pictures (catalog on): $kb KB in $(ms $t0 $t1) ms," \
        "$(find "$work/many/nails" -name '_*' | wc -l) thumbnails"
fi
