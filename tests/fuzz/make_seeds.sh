#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/ (kept in the repository;
# run again only to renew them). Needs cjpeg and jpegtran (libjpeg-turbo-progs), python3 and
# Ghostscript's profiles (libgs-common); the HEIF seeds heif-enc (libheif-examples), libheif-dev and g++.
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

# HEIF files as phones write them, small: made by libheif's encoder (heif-enc, from
# libheif-examples), with an embedded thumbnail, an ICC profile, ten bits, alpha; the turned and
# mirrored ones through libheif's API, as heif-enc has no option for them (needs libheif-dev and
# g++). Then a file cut short and one whose primary image claims a size over the limits.
heifs="$here/corpus/fuzz_heif"
mkdir -p "$heifs"
python3 - "$work" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
w, h = 48, 32
def png(path, depth, channels):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            levels = [(x * 5) % 256, (y * 8) % 256, ((x * y) * 3) % 256, x * 255 // (w - 1)][:channels]
            for v in levels:
                rows += struct.pack(">H", min(65535, v * 257 + (x + y) % 4)) if depth == 16 else bytes([v])
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    colour = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 0)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows)))
                           + chunk(b"IEND", b""))
png(out + "/rgb.png", 8, 3)
png(out + "/rgba.png", 8, 4)
png(out + "/deep.png", 16, 3)
PY
python3 - "$jpegs/baseline_420.jpg" /usr/share/color/icc/ghostscript/a98.icc "$work/profiled.jpg" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
payload = b"ICC_PROFILE\0\x01\x01" + open(sys.argv[2], "rb").read()
open(sys.argv[3], "wb").write(jpeg[:2] + b"\xff\xe2" + struct.pack(">H", len(payload) + 2) + payload + jpeg[2:])
PY
heif-enc -q 40 "$work/rgb.png" -o "$heifs/plain.heic" > /dev/null
heif-enc -q 40 -t 16 "$work/rgb.png" -o "$heifs/thumbnail.heic" > /dev/null
heif-enc -q 40 -t 16 "$work/profiled.jpg" -o "$heifs/icc_thumbnail.heic" > /dev/null
heif-enc -q 40 -b 10 "$work/deep.png" -o "$heifs/ten_bits.heic" > /dev/null
heif-enc -q 40 -t 16 "$work/rgba.png" -o "$heifs/alpha_thumbnail.heic" > /dev/null
cat > "$work/turned.cpp" <<'CPP'
// Writes the pattern turned or mirrored by the container: turned FILE ORIENTATION (1 to 8).
#include <cstdlib>
#include <libheif/heif.h>
int main(int, char** argv)
{
    const int w = 48, h = 32;
    heif_image* image = nullptr;
    heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, w, h, 8);
    int stride = 0;
    uint8_t* p = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p[y * stride + x * 3] = uint8_t(x * 5);
            p[y * stride + x * 3 + 1] = uint8_t(y * 8);
            p[y * stride + x * 3 + 2] = uint8_t(x * y * 3);
        }
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 40);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(std::atoi(argv[2]));
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, options, &handle);
    heif_image_handle* thumbnail = nullptr;
    heif_context_encode_thumbnail(context, image, handle, encoder, options, 16, &thumbnail);
    return heif_context_write_to_file(context, argv[1]).code == heif_error_Ok ? 0 : 1;
}
CPP
g++ -o "$work/turned" "$work/turned.cpp" $(pkg-config --cflags --libs libheif)
"$work/turned" "$heifs/turned_right_thumbnail.heic" 6
"$work/turned" "$heifs/mirrored_thumbnail.heic" 2
"$work/turned" "$heifs/transversed_thumbnail.heic" 7
head -c 600 "$heifs/thumbnail.heic" > "$heifs/cut_short.heic"
# The primary image's size (its last ispe box) claimed as 20000 by 10000 pixels.
python3 - "$heifs/plain.heic" "$heifs/claims_200_mp.heic" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.rfind(b"ispe")
data[at + 8:at + 16] = struct.pack(">II", 20000, 10000)
open(sys.argv[2], "wb").write(bytes(data))
PY

# A picture's details: JPEG files with EXIF (make, model, description, DateTimeOriginal), XMP and
# IPTC blocks, one of them with a Latin-1 description and a broken directory offset, and the
# blocks on their own.
details="$here/corpus/fuzz_picturedetails"
mkdir -p "$details"
python3 - "$jpegs/baseline_420.jpg" "$details" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
out = sys.argv[2]
def exif(fields, date, broken=False):
    # fields: (tag, bytes) in IFD0; date in the EXIF directory
    entries = sorted(fields) + [(0x8769, None)]
    first = 8
    exif_at = first + 2 + 12 * len(entries) + 4
    data_at = exif_at + 2 + 12 + 4
    tiff = bytearray(b"II*\0" + struct.pack("<I", first))
    data = bytearray()
    def entry(tag, value, data_base):
        nonlocal data
        if value is None:
            return struct.pack("<HHII", tag, 4, 1, 0xFFFF if broken else exif_at)
        value = value + b"\0"
        if len(value) <= 4:
            return struct.pack("<HHI", tag, 2, len(value)) + value.ljust(4, b"\0")
        at = data_base + len(data)
        data += value + (b"\0" if len(value) % 2 else b"")
        return struct.pack("<HHII", tag, 2, len(value), at)
    ifd0 = struct.pack("<H", len(entries)) + b"".join(entry(t, v, data_at) for t, v in entries) + b"\0\0\0\0"
    exif_ifd = struct.pack("<H", 1) + entry(0x9003, date, data_at) + b"\0\0\0\0"
    return b"Exif\0\0" + bytes(tiff) + ifd0 + exif_ifd + bytes(data)
def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload
xmp = ('<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">'
       '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" '
       'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title><rdf:Alt><rdf:li xml:lang="x-default">'
       '港の夕暮れ &amp; 舟</rdf:li></rdf:Alt></dc:title><dc:description><rdf:Alt><rdf:li xml:lang="ja">'
       '説明</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>'
       '<?xpacket end="w"?>').encode()
caption = "桜\tと富士山".encode()
iim = b"\x1c\x01\x5a\x00\x03\x1b%G" + b"\x1c\x02\x78" + struct.pack(">H", len(caption)) + caption
iptc = b"Photoshop 3.0\0" + b"8BIM\x04\x04\0\0" + struct.pack(">I", len(iim)) + iim + (b"\0" if len(iim) % 2 else b"")
camera = exif([(0x010F, b"Canon"), (0x0110, b"Canon EOS R5"), (0x010E, b"OLYMPUS DIGITAL CAMERA")],
              b"2023:08:15 14:05:09")
latin1 = exif([(0x010E, b"Caf\xe9 au lait\x01"), (0x010F, b"RICOH")], b"0000:00:00 00:00:00", broken=True)
def with_segments(*segments):
    return jpeg[:2] + b"".join(segments) + jpeg[2:]
open(f"{out}/exif_xmp_iptc.jpg", "wb").write(
    with_segments(segment(0xE1, camera), segment(0xE1, b"http://ns.adobe.com/xap/1.0/\0" + xmp), segment(0xED, iptc)))
open(f"{out}/latin1_broken_offset.jpg", "wb").write(with_segments(segment(0xE1, latin1)))
open(f"{out}/exif_block.tiff", "wb").write(camera[6:])
open(f"{out}/xmp_packet.xml", "wb").write(xmp)
open(f"{out}/iptc_records.iim", "wb").write(iim)
PY
