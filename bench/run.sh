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

make_photo photo-12mp-d 4000 3000 5
make_photo photo-8mp 3264 2448 6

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

# A whole conversion of the same photos, ours (in-process time, Wine's start-up excluded) beside
# img2pdf (whole-process time), three runs each.
set -- "$photos"/photo-*.jpg
echo
echo "== Writing one PDF of $# photos ($(du -ch "$@" | tail -n 1 | cut -f1)) =="
windows_photos=()
for p in "$@"; do windows_photos+=("$(winpath "$p")"); done
out=$(realpath "$build")/bench-out
mkdir -p "$out"
scripts/with-wine.sh "$build/wineprefix" bash -c '
  for run in 1 2 3; do printf "quillbay: "; wine "$0" "$@"; done
' "$(realpath "$build/bench/convert_bench.exe")" "$(winpath "$out")\\quillbay.pdf" "${windows_photos[@]}"
for run in 1 2 3; do
  /usr/bin/time -f "img2pdf: $# pages in %e s" img2pdf -o "$out/img2pdf.pdf" "$@"
done
qpdf --check "$out/quillbay.pdf" >/dev/null && echo "quillbay.pdf passes qpdf --check"
