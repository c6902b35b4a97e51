#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/ (kept in the repository;
# run again only to renew them). Needs cjpeg and jpegtran (libjpeg-turbo-progs) and python3.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

jpegs="$here/corpus/fuzz_thumbnail"
mkdir -p "$jpegs"
python3 - "$work/picture.ppm" <<'PY'
import sys
w, h = 48, 32
rows = bytearray()
for y in range(h):
    for x in range(w):
        rows += bytes([(x * 5) % 256, (y * 8) % 256, ((x * y) * 3) % 256])
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rows)
PY
cjpeg -quality 75 "$work/picture.ppm" > "$jpegs/baseline_420.jpg"
cjpeg -sample 1x1 "$work/picture.ppm" > "$jpegs/baseline_444.jpg"
cjpeg -sample 2x1 -quality 50 "$work/picture.ppm" > "$jpegs/baseline_422.jpg"
cjpeg -sample 4x2 -quality 50 "$work/picture.ppm" > "$jpegs/baseline_410.jpg"
cjpeg -grayscale "$work/picture.ppm" > "$jpegs/grey.jpg"
cjpeg -progressive "$work/picture.ppm" > "$jpegs/progressive.jpg"
cjpeg -arithmetic "$work/picture.ppm" > "$jpegs/arithmetic.jpg"
cjpeg -progressive -arithmetic -grayscale "$work/picture.ppm" > "$jpegs/progressive_arithmetic_grey.jpg"
cjpeg -restart 1 "$work/picture.ppm" > "$jpegs/restart.jpg"
cjpeg -optimize -smooth 20 "$work/picture.ppm" > "$jpegs/optimized.jpg"
head -c 400 "$jpegs/progressive.jpg" > "$jpegs/progressive_cut.jpg"
# Small files that declare huge pictures; each is refused before it costs anything.
python3 "$here/../../bench/make_hostile_jpegs.py" "$work/hostile"
for name in prog_16k_420 prog_16k_grey prog_cmyk_16k prog_16k_scans prog_cmyk_small; do
    cp "$work/hostile/$name.jpg" "$jpegs/$name.jpg"
done

names="$here/corpus/fuzz_htmlnames"
mkdir -p "$names"
python3 - "$names" <<'PY'
import os, sys
out = sys.argv[1]
seeds = {
    "plain": "DSC0001.JPG",
    "script": "javascript:alert(document.domain).jpg",
    "markup": 'a&b "c" <i>.jpg',
    "link_breakers": "桜 #1?x=%41\\y.jpg",
    "controls": "a\tb\x1b]0;t\x07\x7f.jpg",
    "cp932_one_way": "〜¥‾—−¢.jpg",
    "folder_with_colon": "c:nails\x00_x.jpg",
    "folder_and_name": "nails\x00_a:b.jpg",
    "outside_bmp": "\U0001F600\udc00.jpg",
    "entity_text": "&#12316;&amp;.jpg",
}
for name, text in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(text.encode("utf-16-le", "surrogatepass"))
PY

stores="$here/corpus/fuzz_settingsstore"
mkdir -p "$stores"
printf '[formMain]\r\nThumbX=160\r\nThumbY=0x78\r\nColumn=$10\r\nWarning=1\r\n[formHTML]\r\nTitle=JPEG File Catalog\r\nHeader=a\\r\\nb\r\nSingleMultiPage=5\r\n' > "$stores/typical.ini"
printf '[formMain]\nColumn=70000\nThumbX=@Variant(\\0\\0\\0\\x7f)\nDrive=\n[formHTML]\nIndexName=\nTitle=a, b, c\n' > "$stores/odd_values.ini"
printf '[formHTML]\nTitle="quoted \\"text\\""\nComment=@ByteArray(abc)\nFooter=@Rect(1 2 3 4)\n' > "$stores/typed_values.ini"
printf 'no section line\n=\n[\n[formMain\nThumbX\n' > "$stores/garbage.ini"
