#!/usr/bin/env python3
"""Writes small JPEG files that declare huge pictures: the inputs that cost a decoder time and
memory out of all proportion to their size.

    make_hostile_jpegs.py OUTDIR

prog_16k_420.jpg     progressive 16384x16384 YCbCr 4:2:0, about 2 KB
prog_16k_grey.jpg    progressive 16384x16384 greyscale, about 1 KB
prog_cmyk_16k.jpg    progressive CMYK 16384x8000 (Adobe marker), about 3 KB
prog_16k_scans.jpg   progressive 16384x16384 greyscale with 3000 empty scans, about 30 KB
prog_8k_scans.jpg    progressive 8192x8192 greyscale with 3000 empty scans, about 30 KB
base_16k_420.jpg     baseline 16384x16384 YCbCr 4:2:0, about 2 KB
prog_cmyk_small.jpg  progressive CMYK 64x48, a small valid file (a fuzzing seed)
"""
import os
import struct
import sys


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def quant_table():
    return segment(0xDB, bytes([0x00]) + bytes([1] * 64))


def huffman_tables():
    # One symbol each, with the one-bit code "0": DC difference 0, and for AC the end of block.
    counts = bytes([1] + [0] * 15)
    return segment(0xC4, bytes([0x00]) + counts + bytes([0x00]) + bytes([0x10]) + counts + bytes([0x00]))


def frame(marker, width, height, components):
    payload = struct.pack(">BHHB", 8, height, width, len(components))
    for number, sampling in enumerate(components, start=1):
        payload += struct.pack(">BBB", number, sampling, 0)
    return segment(marker, payload)


def scan(component_numbers, ss, se):
    payload = bytes([len(component_numbers)])
    for number in component_numbers:
        payload += bytes([number, 0x00])
    return segment(0xDA, payload + bytes([ss, se, 0x00]))


def picture(width, height, components, progressive=True, data_bytes=1024, empty_scans=0, adobe=False):
    out = b"\xFF\xD8"
    if adobe:
        out += segment(0xEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, 0))
    out += quant_table()
    out += frame(0xC2 if progressive else 0xC0, width, height, components)
    out += huffman_tables()
    numbers = list(range(1, len(components) + 1))
    out += scan(numbers, 0, 0 if progressive else 63)
    out += bytes(data_bytes)  # all zero bits: every block the same, the data runs out early
    for i in range(empty_scans):
        out += scan([numbers[i % len(numbers)]], 1, 63)
    return out + b"\xFF\xD9"


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    files = {
        "prog_16k_420.jpg": picture(16384, 16384, [0x22, 0x11, 0x11], data_bytes=2000),
        "prog_16k_grey.jpg": picture(16384, 16384, [0x11], data_bytes=600),
        "prog_cmyk_16k.jpg": picture(16384, 8000, [0x11] * 4, data_bytes=2800, adobe=True),
        "prog_16k_scans.jpg": picture(16384, 16384, [0x11], data_bytes=0, empty_scans=3000),
        "prog_8k_scans.jpg": picture(8192, 8192, [0x11], data_bytes=0, empty_scans=3000),
        "base_16k_420.jpg": picture(16384, 16384, [0x22, 0x11, 0x11], progressive=False, data_bytes=2000),
        "prog_cmyk_small.jpg": picture(64, 48, [0x11] * 4, data_bytes=24, empty_scans=4, adobe=True),
    }
    for name, data in files.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
