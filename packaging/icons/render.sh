#!/usr/bin/env bash
# Renders the icons' PNG sizes from their SVG drawings, after a change to a drawing. The PNGs
# are kept in the repository, so that a build needs no SVG renderer.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/../../scripts/setup.sh" --packages librsvg2-bin
for drawing in "$here"/*.svg; do
    name=$(basename "$drawing" .svg)
    for size in 16 22 24 32 48 64 128 256; do
        mkdir -p "$here/${size}x${size}"
        rsvg-convert -w "$size" -h "$size" "$drawing" -o "$here/${size}x${size}/$name.png"
    done
done
