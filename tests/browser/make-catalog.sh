#!/usr/bin/env bash
# Makes the modern catalog the browser checks and the manual's screenshots look at: 29 pictures
# in a folder with a Japanese name, 5 by 2 thumbnails a page, picture pages from the built-in
# template, every caption line on. The batch command runs with a settings store of its own under
# OUT, so the user's stored settings play no part.
#
# usage: make-catalog.sh PICTURE_MAKER ORVINET_BATCH OUT [--set NAME=VALUE]...
# Prints the path of the folder that holds the catalog (OUT/春の旅).
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 PICTURE_MAKER ORVINET_BATCH OUT [--set NAME=VALUE]..." >&2
    exit 2
fi
maker=$1
batch=$2
out=$3
shift 3

source="$out/春の旅"
rm -rf "$source" "$out/home"
mkdir -p "$source/サムネイル" "$out/home/config"
"$maker" "$source"

# --quiet: the work log (standard output) is kept beside the catalog for a failure's report.
HOME="$out/home" XDG_CONFIG_HOME="$out/home/config" "$batch" --quiet \
    --thumbnail-folder "$source/サムネイル" \
    --set PageStyle=1 \
    --set 'Title=春の旅 & 写真 "2026"' \
    --set 'Comment=桜と富士山 <京都・奈良>' \
    --set DirName=1 \
    --set Column=5 --set Row=2 --set SingleMultiPage=1 --set PageNum=1 \
    --set CreateImgHTML=1 \
    --set NumberingInfo=1 --set FileSizeInfo=1 --set PictureSizeInfo=1 \
    --set 'MaintainerName=山田 太郎' --set MaintainerEmail=taro@example.jp \
    --set IgnoreX=16 --set IgnoreY=16 \
    "$@" \
    -- "$source" > "$out/worklog.txt"
echo "$source"
