#!/bin/sh
# Draws the product logo (assets/logo.jpg) with ImageMagick; run again after
# changing the design.
set -eu
cd "$(dirname "$0")/.."
convert -size 274x258 xc:'#fffbf0' \
  -stroke '#c0c0c0' -strokewidth 3 -draw "line 137,20 137,170" -draw "line 62,95 212,95" \
  -stroke '#000080' -strokewidth 6 -fill 'rgba(0,0,128,0.15)' -draw "polygon 137,35 197,95 137,150 85,95" \
  -stroke none -fill '#000080' -font Liberation-Sans-Bold -pointsize 44 -gravity north -annotate +0+172 'Quillon' \
  -fill '#606060' -font Liberation-Sans -pointsize 22 -annotate +0+222 'Orvane' \
  -quality 92 -sampling-factor 1x1 -interlace none assets/logo.jpg
