#!/usr/bin/env bash
# Installs what is needed, builds the program as a release build in build-run/ and starts it.
# The window needs a desktop (an X11 or Wayland session).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_SANITIZE=OFF -DBUILD_TESTING=OFF
cmake --build build-run -j2 --target orvinet
exec build-run/bin/orvinet
