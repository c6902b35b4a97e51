#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Orvinet need. Safe to run
# again: packages already present are skipped.
#
#   scripts/install-deps.sh          everything: building, running, the tests and the package
#   scripts/install-deps.sh --run    only what building and running the programs need
set -euo pipefail
only_run=false
if [ "${1:-}" = "--run" ]; then
    only_run=true
fi

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-svg-dev # only to write the scalable icon
    libjpeg62-turbo-dev libjpeg-turbo-progs
    libexif-dev
    libexiv2-dev # the date taken, the camera and the title of a picture (EXIF, XMP, IPTC)
    liblcms2-dev # embedded colour profiles turned into sRGB
    libheif-dev # phone pictures (HEIC/HEIF); its library brings the HEVC decoder and, for the tests, the encoder
    # running: a Japanese font for the captions, the serif face the windows' labels are laid out for
    fonts-ipafont-gothic fonts-liberation
)
# What the tests, the manual's screenshots, fuzzing and the Debian package need besides.
test_packages=(
    # tests
    googletest libgtest-dev
    chromium # the browser checks of the catalog (tests/browser), with Node.js below
    # a virtual display for screenshots
    xvfb xauth
    # screenshots for the manual: key presses, a picture of the screen, PNG
    xdotool x11-apps netpbm
    # the Debian package: library dependencies, and the checks of the menu entry and metadata
    dpkg-dev file desktop-file-utils appstream
    # fuzzing (scripts/fuzz.sh) and the generated test inputs; heif-enc for the HEIF seeds
    clang python3 libheif-examples
    # the benchmarks of the screen-size copies (bench/screencopy_*.sh) and of the HEIF thumbnails
    # (bench/heif_bench.sh): the thumbnailer they are set beside, the metadata reader, the peak
    # memory and the arithmetic of the timings
    libvips-tools libimage-exiftool-perl time bc
)

if ! $only_run; then
    packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# Node.js and npm run the browser checks. A Node.js from elsewhere (which brings its own npm) is
# kept: Debian's npm package would fight it.
if ! $only_run && { ! command -v node > /dev/null || ! command -v npm > /dev/null; }; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: every Debian package is installed"
else
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        SUDO="sudo"
    fi
    echo "install-deps: installing ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $only_run; then
    exit 0
fi

# The browser checks' npm packages (puppeteer-core, axe-core), exactly as package-lock.json pins
# them. puppeteer-core downloads no browser: the checks drive Debian's chromium.
browser_tests="$(dirname "$0")/../tests/browser"
if [ ! -f "$browser_tests/node_modules/.package-lock.json" ] ||
    [ "$browser_tests/package-lock.json" -nt "$browser_tests/node_modules/.package-lock.json" ]; then
    echo "install-deps: npm ci in tests/browser"
    (cd "$browser_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
else
    echo "install-deps: the browser checks' npm packages are installed"
fi
