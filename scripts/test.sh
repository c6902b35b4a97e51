#!/usr/bin/env bash
# Installs what is needed, checks the layer order of the includes, builds with AddressSanitizer
# and UndefinedBehaviorSanitizer, runs every test, then builds the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVINET_SANITIZE=ON
cmake --build build-test -j2
ctest --test-dir build-test --output-on-failure -j2
scripts/package-check.sh
