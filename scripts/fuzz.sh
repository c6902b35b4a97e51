#!/usr/bin/env bash
# Runs a fuzzing campaign: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: fuzz_thumbnail, fuzz_heif, fuzz_exiforientation, fuzz_settingsstore or fuzz_htmlnames
#   (tests/fuzz/).
# Builds the target with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, then fuzzes from the seed corpus in tests/fuzz/corpus/TARGET. New inputs collect in
# build-fuzz/corpus/TARGET; an input that finds a fault is written to build-fuzz/artifacts/ and
# belongs in the seed corpus once the fault is mended.
# The targets link libjpeg-turbo and libexif built the same way, from Debian's sources of the
# installed versions (scripts/fuzz-libs.sh, into build-fuzz/deps/prefix; the first run fetches and
# builds them), so the fuzzer's coverage and the sanitizers reach into the decoder too. Every
# other build, and CI's replay of the corpus, uses Debian's libraries. libheif (fuzz_heif) is
# Debian's everywhere: the fuzzer is guided by the program's own side of the container and the
# thumbnail path, and the sanitizers watch what libheif hands back.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh TARGET SECONDS}"
seconds="${2:?usage: scripts/fuzz.sh TARGET SECONDS}"
shift 2

scripts/fuzz-libs.sh build-fuzz/deps
prefix="$PWD/build-fuzz/deps/prefix"
# A build folder made before the libraries were instrumented (or for another place) still points
# at Debian's: the libraries found are kept in the cache, so it is configured afresh.
if ! grep -qx "JPEG_LIBRARY:FILEPATH=$prefix/lib/libjpeg.a" build-fuzz/CMakeCache.txt 2> /dev/null; then
    rm -rf build-fuzz/CMakeCache.txt build-fuzz/CMakeFiles
    launcher=()
    if command -v ccache > /dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    PKG_CONFIG_PATH="$prefix/lib/pkgconfig" CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVINET_SANITIZE=ON -DORVINET_FUZZ=ON "${launcher[@]}" \
        -DJPEG_LIBRARY:FILEPATH="$prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR:PATH="$prefix/include"
fi
cmake --build build-fuzz -j2 --target "$target"

mkdir -p "build-fuzz/corpus/$target" build-fuzz/artifacts
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen \
    "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ "$@" \
    "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target"
