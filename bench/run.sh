#!/usr/bin/env bash
# Builds the x64 program and runs the benchmarks under Wine on made photos; prints figures only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${QUILLBAY_BUILD:-build/x64}
[ -n "${QUILLBAY_BUILD:-}" ] || scripts/build.sh x64 >/dev/null

photos=build/bench-photos
mkdir -p "$photos"
# Photo-like pictures: fractal plasma with some grain, saved at quality 90 as cameras do.
make_photo() {  # name width height seed
  [ -f "$photos/$1.jpg" ] && return 0
  convert -seed "$4" -size "$2x$3" plasma:fractal -attenuate 0.4 +noise Gaussian -depth 8 "$photos/$1.ppm"
  cjpeg -quality 90 -outfile "$photos/$1.jpg" "$photos/$1.ppm"
  rm -f "$photos/$1.ppm"
}
make_photo photo-12mp-a 4000 3000 1
make_photo photo-12mp-b 4000 3000 2
make_photo photo-12mp-c 3000 4000 3
make_photo photo-24mp 6000 4000 4

winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }
bench=$(realpath "$build/bench/inspect_bench.exe")
scripts/with-wine.sh "$build/wineprefix" bash -c "
  echo '== JPEG inspection against a full-size decode (median of 5 rounds) =='
  wine $bench time 5 '$(winpath $photos/photo-12mp-a.jpg)' '$(winpath $photos/photo-12mp-b.jpg)' '$(winpath $photos/photo-12mp-c.jpg)'
  echo
  echo '== Peak memory of inspecting a 24-megapixel photo =='
  wine $bench memory inspect '$(winpath $photos/photo-24mp.jpg)'
  wine $bench memory full '$(winpath $photos/photo-24mp.jpg)'
"
