#!/usr/bin/env bash
# Makes the modern catalog and checks it in headless Chromium (check-catalog.mjs), then a tree of
# folders joined by album pages in each style (make-tree.sh, check-tree.mjs). Exits 77, which
# CTest reports as skipped, when Chromium, Node.js or the npm packages are missing.
#
# usage: run-checks.sh PICTURE_MAKER ORVINET_BATCH WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
chromium=${ORVINET_CHROMIUM:-/usr/bin/chromium}
skip() {
    echo "SKIPPED: $1" >&2
    exit 77
}
[ -x "$chromium" ] || skip "no Chromium at $chromium (Debian package chromium; scripts/install-deps.sh)"
command -v node > /dev/null || skip "no node (Debian package nodejs; scripts/install-deps.sh)"
for module in puppeteer-core axe-core; do
    [ -f "$here/node_modules/$module/package.json" ] ||
        skip "no $module in $here/node_modules (run 'npm ci' there; scripts/install-deps.sh does)"
done

if [ $# -ne 3 ]; then
    echo "usage: $0 PICTURE_MAKER ORVINET_BATCH WORK_FOLDER" >&2
    exit 2
fi
mkdir -p "$3"
catalog=$("$here/make-catalog.sh" "$1" "$2" "$3")
ORVINET_CHROMIUM=$chromium node "$here/check-catalog.mjs" "$catalog"
# A tree of folders joined by album pages, in either style.
for style in 1 0; do
    tree=$("$here/make-tree.sh" "$1" "$2" "$3/tree-$style" "$style")
    ORVINET_CHROMIUM=$chromium node "$here/check-tree.mjs" "$tree"
done
