#!/usr/bin/env python3
"""Writes damaged copies of JPEG files that have restart markers: the files on which passing over
the data of unread restart intervals could go wrong. Each source file gives one copy per damage,
at places drawn from a fixed seed, so that two runs write the same files:

    make_damaged_restart_jpegs.py OUTDIR FILE...

  flip      a few bytes of the entropy-coded data changed
  renumber  restart markers given other numbers
  drop      restart markers removed
  stray     restart and end markers written into the middle of intervals
  garbage   bytes and 0xFF fill put before restart markers
  cut       the file cut short after 30 to 90 percent of its scan

Compare what two builds make of them with bench/same_output.sh BEFORE AFTER OUTDIR.
"""
import os
import random
import sys


def restart_markers(data, scan):
    return [i for i in range(scan, len(data) - 1) if data[i] == 0xFF and 0xD0 <= data[i + 1] <= 0xD7]


def data_byte(data, rng, scan):
    while True:
        at = rng.randrange(scan + 2, len(data) - 4)
        if 0xFF not in data[at - 1:at + 2]:
            return at


def damaged(data, kind, rng):
    data = bytearray(data)
    scan = data.find(b"\xff\xda")
    markers = restart_markers(data, scan)
    if kind == "flip":
        for _ in range(4):
            at = data_byte(data, rng, scan)
            data[at] = rng.randrange(0, 0xFF)
    elif kind == "renumber":
        for at in rng.sample(markers, min(3, len(markers))):
            data[at + 1] = 0xD0 + rng.randrange(8)
    elif kind == "drop":
        for at in sorted(rng.sample(markers, min(3, len(markers))), reverse=True):
            del data[at:at + 2]
    elif kind == "stray":
        for code in (0xD0 + rng.randrange(8), 0xD9):
            at = data_byte(data, rng, scan)
            data[at:at + 2] = bytes([0xFF, code])
    elif kind == "garbage":
        for at in sorted(rng.sample(markers, min(3, len(markers))), reverse=True):
            data[at:at] = bytes([0x12, 0x34, 0xFF, 0xFF])
    elif kind == "cut":
        data = data[:scan + int((len(data) - scan) * rng.uniform(0.3, 0.9))]
    return bytes(data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20270102)
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        if not restart_markers(data, data.find(b"\xff\xda")):
            continue
        stem = os.path.splitext(os.path.basename(path))[0]
        for kind in ("flip", "renumber", "drop", "stray", "garbage", "cut"):
            with open(os.path.join(out, f"{stem}_{kind}.jpg"), "wb") as f:
                f.write(damaged(data, kind, rng))


if __name__ == "__main__":
    main()
