#!/usr/bin/env bash
# Builds libjpeg-turbo and libexif for fuzzing: scripts/fuzz-libs.sh DIR
# Fetches Debian's source packages of the versions whose -dev packages are installed, and builds
# them as static libraries with clang, libFuzzer's coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer into DIR/prefix (lib/, include/, lib/pkgconfig/libexif.pc). Without
# this the fuzzer sees only our side of the decoder: Debian's builds give it no coverage, so it is
# never guided into the libraries. Done once; a change of the installed versions builds again.
# The machine's apt configuration is left alone: the source lists live in DIR/apt.
# Called by scripts/fuzz.sh; needs clang, cmake, ninja and dpkg-dev (dpkg-source).
set -euo pipefail
dir="$(realpath -m "${1:?usage: scripts/fuzz-libs.sh DIR}")"
prefix="$dir/prefix"

jpeg_source="$(dpkg-query -W -f='${source:Package}' libjpeg62-turbo-dev)"
jpeg_version="$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo-dev)"
exif_source="$(dpkg-query -W -f='${source:Package}' libexif-dev)"
exif_version="$(dpkg-query -W -f='${source:Version}' libexif-dev)"
wanted="$jpeg_source $jpeg_version, $exif_source $exif_version"
if [ "$(cat "$prefix/versions" 2> /dev/null)" = "$wanted" ]; then
    exit 0
fi
echo "fuzz-libs: building $wanted into $prefix"
rm -rf "$dir/src" "$dir/build" "$prefix"
mkdir -p "$dir/apt/lists/partial" "$dir/src" "$dir/build" "$prefix/lib/pkgconfig" "$prefix/include"

# deb-src lines for the Debian archives the machine installs from (the other repositories it
# lists have no sources), in both the one-line and the deb822 formats.
{
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2> /dev/null || true
} | awk '$1 == "deb" { sub(/^deb/, "deb-src"); print }' > "$dir/apt/sources.list.all"
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
        function flush() {
            if (types ~ /(^| )deb( |$)/ && uris != "")
                for (i = 1; i <= split(suites, s, " "); i++)
                    print "deb-src" (keyring != "" ? " [signed-by=" keyring "]" : "") " " uris " " s[i] " " components
            types = uris = suites = components = keyring = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        $1 == "Types:" { $1 = ""; types = substr($0, 2) }
        $1 == "URIs:" { uris = $2 }
        $1 == "Suites:" { $1 = ""; suites = substr($0, 2) }
        $1 == "Components:" { $1 = ""; components = substr($0, 2) }
        $1 == "Signed-By:" { keyring = $2 }
        END { flush() }
    ' "$file" >> "$dir/apt/sources.list.all"
done
grep -E '(://|\] )[^ ]*/debian(-security)?/? ' "$dir/apt/sources.list.all" > "$dir/apt/sources.list" || {
    echo "fuzz-libs: no Debian archive in /etc/apt/sources.list*" >&2
    exit 1
}
apt_options=(-o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$dir/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -q update
(cd "$dir/src" && apt-get "${apt_options[@]}" -q source \
    "$jpeg_source=$jpeg_version" "$exif_source=$exif_version")

flags="-O2 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

# libjpeg-turbo, with the version's default API (62) as Debian builds it. SIMD is off: its
# assembly is invisible to the fuzzer and the sanitizers, and would stand in for the C code they
# can see (the colour conversion, the sampling, the inverse DCT).
jpeg_src="$(find "$dir/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"
CC=clang cmake -S "$jpeg_src" -B "$dir/build/jpeg" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cmake --build "$dir/build/jpeg" -j2 --target jpeg-static
cp "$dir/build/jpeg/libjpeg.a" "$prefix/lib/"
cp "$dir/build/jpeg/jconfig.h" "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" \
    "$prefix/include/"

# libexif is built straight from its sources: its autotools files are not generated in the
# source package, and the library needs next to nothing from configure.
exif_src="$(find "$dir/src" -maxdepth 1 -type d -name 'libexif-*' | head -n 1)"
exif_build="$dir/build/exif"
mkdir -p "$exif_build/libexif" "$prefix/include/libexif"
upstream="${exif_version%%-*}"
cat > "$exif_build/config.h" << EOF
#define PACKAGE "libexif"
#define VERSION "$upstream"
#define GETTEXT_PACKAGE "libexif-12"
#define LOCALEDIR "/usr/share/locale"
#define HAVE_LOCALTIME_R 1
EOF
echo '#include <stdint.h>' > "$exif_build/libexif/_stdint.h"
objects=()
while IFS= read -r source; do
    object="$exif_build/$(basename "${source%.c}").o"
    # shellcheck disable=SC2086 # the flags are words
    clang $flags -fPIC -DHAVE_CONFIG_H -I"$exif_build" -I"$exif_src" -I"$exif_src/libexif" \
        -c "$source" -o "$object"
    objects+=("$object")
done < <(find "$exif_src/libexif" -name '*.c' | sort)
rm -f "$prefix/lib/libexif.a"
ar rcs "$prefix/lib/libexif.a" "${objects[@]}"
cp "$exif_src"/libexif/exif-*.h "$exif_build/libexif/_stdint.h" "$prefix/include/libexif/"
cat > "$prefix/lib/pkgconfig/libexif.pc" << EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libexif
Description: Library for easy access to EXIF data (instrumented for fuzzing)
Version: $upstream
Libs: -L\${libdir} -lexif -lm
Cflags: -I\${includedir}
EOF

echo "$wanted" > "$prefix/versions"
