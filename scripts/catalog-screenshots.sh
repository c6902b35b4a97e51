#!/usr/bin/env bash
# Takes the manual's pictures of the modern catalog (PageStyle 1) into manual/images/: the first
# page at 400 px and at 1280 px wide and a picture page, in headless Chromium, over the catalog the
# browser checks use (tests/browser/make-catalog.sh). Run it again whenever the modern pages or
# their style sheet change.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_SANITIZE=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build build-shots -j2 --target orvinet-batch browser_catalog_pictures

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
catalog=$(tests/browser/make-catalog.sh build-shots/bin/browser_catalog_pictures build-shots/bin/orvinet-batch "$work")
mkdir -p manual/images
node tests/browser/screenshots.mjs "$catalog" "07 富士山 & 湖 #2.html" "$root/manual/images"
