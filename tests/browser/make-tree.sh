#!/usr/bin/env bash
# Makes a catalog tree the browser checks walk: a root with pictures, a folder that holds only
# folders (one named with Japanese and markup characters, one with a folder below it), a hidden
# folder and a link that the tree run does not enter; converted with --recursive in the style
# given, picture pages on, 5 by 2 thumbnails a page. The batch command runs with a settings store
# of its own under OUT.
#
# usage: make-tree.sh PICTURE_MAKER ORVINET_BATCH OUT PAGE_STYLE
# Prints the path of the tree's root (OUT/写真集).
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 PICTURE_MAKER ORVINET_BATCH OUT PAGE_STYLE" >&2
    exit 2
fi
maker=$1
batch=$2
out=$3
style=$4

root="$out/写真集"
rm -rf "$root" "$out/home"
mkdir -p "$out/home/config"
for folder in "$root" "$root/2024/夏 <&\"'>" "$root/2024/spring/朝" "$root/.hidden"; do
    mkdir -p "$folder"
    "$maker" "$folder"
done
ln -s "$root/2024" "$root/linked"

HOME="$out/home" XDG_CONFIG_HOME="$out/home/config" "$batch" --quiet --jobs 2 \
    --set PageStyle="$style" \
    --set DirName=1 \
    --set Column=5 --set Row=2 --set SingleMultiPage=1 \
    --set CreateImgHTML=1 \
    --set IgnoreX=16 --set IgnoreY=16 \
    --recursive -- "$root" > "$out/worklog-tree-$style.txt"
echo "$root"
