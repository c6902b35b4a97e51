#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/ (kept in the repository;
# run again only to renew them). Needs cjpeg and jpegtran (libjpeg-turbo-progs), python3 and
# Ghostscript's profiles (libgs-common).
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
# A picture that embeds an Adobe RGB profile (Ghostscript's a98.icc, from libgs-common) split
# over two APP2 segments, the second one first.
python3 - "$jpegs/baseline_420.jpg" /usr/share/color/icc/ghostscript/a98.icc "$jpegs/icc_adobe_rgb_parts.jpg" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
profile = open(sys.argv[2], "rb").read()
half = len(profile) // 2
def part(sequence, data):
    payload = b"ICC_PROFILE\0" + bytes([sequence, 2]) + data
    return b"\xff\xe2" + struct.pack(">H", len(payload) + 2) + payload
open(sys.argv[3], "wb").write(jpeg[:2] + part(2, profile[half:]) + part(1, profile[:half]) + jpeg[2:])
PY
# Small files that declare huge pictures; each is refused before it costs anything.
python3 "$here/../../bench/make_hostile_jpegs.py" "$work/hostile"
for name in prog_16k_420 prog_16k_grey prog_cmyk_16k prog_16k_scans prog_cmyk_small; do
    cp "$work/hostile/$name.jpg" "$jpegs/$name.jpg"
done

exif="$here/corpus/fuzz_exiforientation"
mkdir -p "$exif"
python3 - "$exif" <<'PY'
import os, struct, sys
out = sys.argv[1]
def block(order, first, directories):
    # directories: (offset, [(tag, type, count, value)], next, claimed count or None)
    e = '<' if order == b'II' else '>'
    tiff = bytearray(order + struct.pack(e + 'HI', 42, first))
    def put(at, raw):
        if len(tiff) < at + len(raw):
            tiff.extend(bytes(at + len(raw) - len(tiff)))
        tiff[at:at + len(raw)] = raw
    for offset, entries, nxt, claimed in directories:
        put(offset, struct.pack(e + 'H', claimed if claimed is not None else len(entries)))
        at = offset + 2
        for tag, kind, count, value in entries:
            field = struct.pack(e + 'HH', value, 0) if kind == 3 else struct.pack(e + 'I', value)
            put(at, struct.pack(e + 'HHI', tag, kind, count) + field)
            at += 12
        put(at, struct.pack(e + 'I', nxt))
    return b'Exif\0\0' + bytes(tiff)
seeds = {
    "intel_6": block(b'II', 8, [(8, [(0x112, 3, 1, 6)], 0, None)]),
    "motorola_3": block(b'MM', 8, [(8, [(0x112, 3, 1, 3)], 0, None)]),
    "value_9": block(b'II', 8, [(8, [(0x112, 3, 1, 9)], 0, None)]),
    "as_long": block(b'II', 8, [(8, [(0x112, 4, 1, 6)], 0, None)]),
    "cut_in_entry": block(b'II', 8, [(8, [(0x112, 3, 1, 6)], 0, None)])[:22],
    "first_out_of_range": block(b'II', 0xFFFFFFF0, [(8, [(0x112, 3, 1, 6)], 0, None)]),
    "looping_sub_directory": block(b'II', 8, [(8, [(0x8769, 4, 1, 26)], 8, None),
                                             (26, [(0x112, 3, 1, 6), (0x8769, 4, 1, 26)], 26, None)]),
    "count_beyond_block": block(b'MM', 8, [(8, [(0x10F, 3, 1, 1)], 0, 0xFFFF)]),
    "gps_and_thumbnail": block(b'II', 8, [(8, [(0x112, 3, 1, 8), (0x8825, 4, 1, 50)], 70, None),
                                         (50, [(0x0001, 2, 2, 0x4E)], 0, None),
                                         (70, [(0x0201, 4, 1, 100), (0x0202, 4, 1, 4000)], 0, None)]),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
PY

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
