#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer its own layer does not reach. The
# layers and what each uses are declared once, in the CMake files of src/ (orvinet_add_layer in
# cmake/OrvinetLayers.cmake); configuring a build writes the table read here, BUILD_DIR/layers.txt.
# The shared src include path lets any include compile, so this check is what keeps the order.
#
#   scripts/check-layers.sh [BUILD_DIR]      (default build-test)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
table="$(realpath -m "${1:-$root/build-test}")/layers.txt"
if [ ! -f "$table" ]; then
    echo "check-layers: no $table; configure a build first (cmake -S . -B build-test)" >&2
    exit 2
fi
cd "$root/src"

declare -A allowed=()
while IFS=: read -r layer folders; do
    [[ -z "$layer" || "$layer" == \#* ]] && continue
    allowed[$layer]="$folders"
done < "$table"

status=0
for layer in "${!allowed[@]}"; do
    [ -d "$layer" ] || continue
    # Every quoted include that names a folder of src: "folder/header.h".
    while IFS=: read -r file line text; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [ -d "$target" ] || continue
        if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
            echo "src/$file:$line: $layer must not include $target: $text" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$layer" || true)
done
for folder in */; do
    folder=${folder%/}
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "src/$folder: a folder that is no layer; declare it with orvinet_add_layer" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "layer order kept"
exit "$status"
