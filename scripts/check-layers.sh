#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own. The layers, lowest
# first: base, settings, engine, catalog, then the front ends ui and cli, then app. A layer may
# include its own headers and those of the layers below it; ui and cli never include each other.
# The shared src include path lets any include compile, so this check is what keeps the order.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
    [base]="base"
    [settings]="base settings"
    [engine]="base settings engine"
    [catalog]="base settings engine catalog"
    [ui]="base settings engine catalog ui"
    [cli]="base settings engine catalog cli"
    [app]="base settings engine catalog ui app"
)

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
        echo "src/$folder: a folder that is in no layer; add it to scripts/check-layers.sh" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "layer order kept"
exit "$status"
