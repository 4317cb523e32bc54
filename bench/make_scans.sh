#!/usr/bin/env bash
# Makes black-and-white A4 pages as a 300 dpi scanner saves them (CCITT Group 4 TIFF, one strip a
# page) for the benchmark, once: COUNT single-page files, and the same pages as one multi-page file.
#
#   bench/make_scans.sh FOLDER COUNT
#
# A few base pages of typeset text with scanner specks are drawn with ImageMagick; each file is a
# base moved down by some rows, so that no two files hold the same data.
set -euo pipefail
folder=$1 count=$2
stamp=$folder/.complete
version="text-specks-1 $count"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && exit 0

rm -rf "$folder"
mkdir -p "$folder/base"
bases=4
jobs=$(nproc)

make_base() {  # index: about 70 lines of words in a column, a heading, and specks
  local draw="" y=420 line words
  for line in $(seq 1 70); do
    words=$(awk -v seed="$(( $1 * 1000 + line ))" 'BEGIN { srand(seed); n = 6 + int(rand() * 6)
      for (i = 0; i < n; ++i) { w = ""; l = 2 + int(rand() * 8); for (j = 0; j < l; ++j) w = w sprintf("%c", 97 + int(rand() * 26)); printf "%s ", w } }')
    draw="$draw text 250,$y '$words'"
    y=$(( y + 42 ))
  done
  convert -size 2480x3508 xc:white -font DejaVu-Sans -fill black -pointsize 34 -draw "$draw" \
    -pointsize 60 -draw "text 250,300 'Page $1 of a scanned document'" \
    -attenuate 0.15 +noise Impulse -threshold 50% -monochrome "$folder/base/$1.pbm"
}

scan() {  # number
  convert "$folder/base/$(( $1 % bases )).pbm" -roll "+0+$(( ($1 * 37) % 300 ))" -density 300 -units PixelsPerInch \
    -compress Group4 -define tiff:rows-per-strip=3508 "$folder/scan-$(printf %03d "$1").tif"
}

export folder bases
export -f make_base scan
seq 0 $((bases - 1)) | xargs -P "$jobs" -I{} bash -c 'make_base {}'
seq 0 $((count - 1)) | xargs -P "$jobs" -I{} bash -c 'scan {}'
mkdir -p "$folder/multi"
# tiffcp, not ImageMagick: it writes page after page, where ImageMagick holds them all.
tiffcp -c g4 -r 3508 "$folder"/scan-*.tif "$folder/multi/scans.tif"
rm -rf "$folder/base"
echo "$version" >"$stamp"
