#!/usr/bin/env bash
# Installs what building and running need, builds both programs as a release build in
# build-run/bin (the window, orvinet, and the batch command, orvinet-batch) and starts the
# window. The window needs a desktop (an X11 or Wayland session).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_SANITIZE=OFF -DBUILD_TESTING=OFF
cmake --build build-run -j2 --target orvinet orvinet-batch
exec build-run/bin/orvinet
