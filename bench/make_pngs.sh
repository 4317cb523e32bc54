#!/usr/bin/env bash
# Makes the PNG benchmark's pictures once (bench/make_pngs.py draws them, the same every time):
# COUNT screenshots, PHOTOS cut-out photos with alpha, and one SIDE x SIDE picture for the memory.
#
#   bench/make_pngs.sh FOLDER COUNT PHOTOS SIDE
#       FOLDER/screens/screen-NNN.png: 1920 x 1080 RGB, not interlaced, no alpha
#       FOLDER/photos/photo-NNN.png:   3000 x 2000 RGBA, the subject cut out with a soft edge
#       FOLDER/huge.png:               SIDE x SIDE grey with alpha
set -euo pipefail
folder=$1 count=$2 photos=$3 side=$4
stamp=$folder/.complete
version="window-cutout-disc-1 $count $photos $side"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && exit 0

rm -rf "$folder"
mkdir -p "$folder/screens" "$folder/photos"
draw=$(dirname "$0")/make_pngs.py
# Debian's Python, where setup.sh installs PIL and numpy.
/usr/bin/python3 "$draw" screenshots "$folder/screens" "$count"
/usr/bin/python3 "$draw" photos "$folder/photos" "$photos" 3000 2000
/usr/bin/python3 "$draw" huge "$folder/huge.png" "$side"
echo "$version" >"$stamp"
