#!/usr/bin/env bash
# Makes a batch of photo-like JPEGs (quality 90, as cameras save them) for the benchmark, once: a
# finished batch is kept and reused.
#
#   bench/make_batch.sh FOLDER COUNT WIDTH HEIGHT
#
# A few base pictures (fractal plasma with grain) are made with ImageMagick, which is slow at full
# size; every file of the batch is then either a fresh encode of a base, shifted by some rows so
# that its blocks and bytes differ, or a lossless rotation or flip of such an encode by jpegtran.
# Half the rotations are quarter turns, so the batch mixes landscape and portrait pages.
set -euo pipefail
folder=$1 count=$2 width=$3 height=$4
stamp=$folder/.complete
version="plasma-grain-roll-1 $count ${width}x$height"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && exit 0

rm -rf "$folder"
mkdir -p "$folder/base"
bases=4
encodes=$(( (count + 1) / 2 ))
jobs=$(nproc)

make_base() {  # index
  # Plasma at half size, enlarged: plasma is the slowest step and only makes the broad shapes.
  convert -seed "$((1 + $1))" -size "$((width / 2))x$((height / 2))" plasma:fractal -resize 200% \
    -attenuate 0.4 +noise Gaussian -depth 8 "$folder/base/$1.ppm"
}

encode() {  # number: an encode of base (number % bases) with its rows moved down cyclically
  local base=$folder/base/$(( $1 % bases )).ppm
  local header=$(( $(head -n 3 "$base" | wc -c) ))
  local row=$(( width * 3 )) shift=$(( ($1 * 61) % height ))
  {
    head -c "$header" "$base"
    tail -c "+$(( header + (height - shift) * row + 1 ))" "$base"
    head -c "$(( header + (height - shift) * row ))" "$base" | tail -c "+$(( header + 1 ))"
  } | cjpeg -quality 90 -outfile "$folder/photo-$(printf %03d "$1").jpg"
}

transform() {  # number: a lossless rotation or flip of an encode
  local from=$(( $1 - encodes )) how
  case $(( from % 4 )) in
    0) how="-rotate 90" ;; 1) how="-flip horizontal" ;; 2) how="-rotate 270" ;; 3) how="-rotate 180" ;;
  esac
  # shellcheck disable=SC2086  # how is two words on purpose
  jpegtran -copy all -perfect $how -outfile "$folder/photo-$(printf %03d "$1").jpg" \
    "$folder/photo-$(printf %03d "$from").jpg"
}

export folder count width height bases encodes
export -f make_base encode transform
seq 0 $((bases - 1)) | xargs -P "$jobs" -I{} bash -c 'make_base {}'
seq 0 $((encodes - 1)) | xargs -P "$jobs" -I{} bash -c 'encode {}'
seq "$encodes" $((count - 1)) | xargs -P "$jobs" -I{} bash -c 'transform {}'
rm -rf "$folder/base"
echo "$version" >"$stamp"
