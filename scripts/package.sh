#!/usr/bin/env bash
# Builds the Debian package into build-package/ (orvinet_<version>_<arch>.deb): a release build of
# the two programs, their icon, menu entry, metadata, manual and manual page. Install it with
#   sudo apt install ./build-package/orvinet_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVINET_SANITIZE=OFF -DBUILD_TESTING=OFF \
    "${launcher[@]}" >/dev/null
cmake --build build-package -j2
rm -f build-package/orvinet_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/orvinet_*.deb
