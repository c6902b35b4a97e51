#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Orvinet need. Safe to run
# again: packages already present are skipped.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-svg-dev # only to write the scalable icon
    libjpeg62-turbo-dev libjpeg-turbo-progs
    libexif-dev
    # tests
    googletest libgtest-dev
    chromium # the browser checks of the catalog (tests/browser), with Node.js below
    # running: a Japanese font for the captions, and a virtual display for screenshots
    fonts-ipafont-gothic xvfb xauth
    fonts-liberation # the serif face the windows' labels are laid out for (Times metrics)
    # screenshots for the manual: key presses, a picture of the screen, PNG
    xdotool x11-apps netpbm
    # the Debian package: library dependencies, and the checks of the menu entry and metadata
    dpkg-dev file desktop-file-utils appstream
    # fuzzing (scripts/fuzz.sh) and the generated test inputs
    clang python3
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# Node.js and npm run the browser checks. A Node.js from elsewhere (which brings its own npm) is
# kept: Debian's npm package would fight it.
if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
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
