#!/bin/sh
# Renders the program icons (assets/icons/*.svg) to the PNG sizes that are
# installed next to the SVG; run again after changing a design.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")/../assets/icons"
for svg in *.svg; do
    for size in 48 128 256; do
        mkdir -p "$size"
        rsvg-convert --width "$size" --height "$size" --output "$size/${svg%.svg}.png" "$svg"
    done
done
