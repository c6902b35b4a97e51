#!/usr/bin/env bash
# Installs what is needed, then builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# checks the layer order of the includes and runs every test: once in a Debug build, and once
# optimised (RelWithDebInfo), since some faults (a value kept in a register across setjmp, code
# the optimiser removes) show only there. Each pass also replays the fuzz targets' corpora
# (tests/fuzz). Last, builds the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
for pass in "build-test Debug" "build-test-opt RelWithDebInfo"; do
    read -r dir type <<< "$pass"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DORVINET_SANITIZE=ON -DORVINET_BENCH=ON "${launcher[@]}"
    scripts/check-layers.sh "$dir"
    cmake --build "$dir" -j2
    ctest --test-dir "$dir" --output-on-failure -j2
done
scripts/package-check.sh
