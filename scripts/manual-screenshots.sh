#!/usr/bin/env bash
# Takes the pictures of the HTML settings dialog, the minimum-size dialog, the log viewer, the
# Options menu and the message boxes for the user manual, offscreen, with sample contents, into
# manual/images/. Run it again whenever one of those windows changes. The main window's picture comes from
# scripts/screenshot.sh (it needs a virtual display and a real run).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_SANITIZE=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build build-shots -j2 --target dialog_screenshots

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
mkdir -p manual/images
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" \
    build-shots/bin/dialog_screenshots "$root/manual/images"
