#!/usr/bin/env bash
# The PNG benchmark, beside img2pdf, whole processes: screenshots (RGB, not interlaced, no alpha),
# whose data img2pdf copies and quillbay copies after it has decoded every row to prove it, and
# photos with alpha, which both decode and write again with the alpha as a soft mask. Every PDF is
# checked (qpdf, its pages, a sample of them pixel for pixel) and ours held within 2% of img2pdf's
# size; then one 20,000 x 20,000 picture is converted within the memory budget; then the window's
# early look at both batches against the engine's whole proof of them. bench/run.sh runs
# it inside Wine's environment; it fails on a PDF that is wrong, too large, or a peak past the budget.
#
#   bench/measure_pngs.sh BUILD RUNS PNGS     PNGS: the folder bench/make_pngs.sh made
set -euo pipefail
build=$1 runs=$2 pngs=$3
out=$(realpath "$build")/bench-out
mkdir -p "$out"
convert_bench=$(realpath "$build/bench/convert_bench.exe")
look_bench=$(realpath "$build/bench/look_bench.exe")
budget_mib=256  # kMemoryBudget in convert/MemoryBudget.h
# shellcheck source=timing.sh
source "$(dirname "$0")/timing.sh"

screens=("$pngs"/screens/screen-*.png)
photos=("$pngs"/photos/photo-*.png)
huge=$pngs/huge.png
for p in "${screens[@]}"; do winpath "$p"; done >"$out/png.txt"
for p in "${photos[@]}"; do winpath "$p"; done >"$out/png-alpha.txt"
winpath "$huge" >"$out/png-huge.txt"

# Both PDFs whole with a page a picture, ours pixel for pixel its pictures on a sample of pages, and
# ours at most 2% larger than img2pdf's.
check_pngs() {  # NAME PICTURE...
  local name=$1; shift
  local ours=$out/quillbay-$name.pdf theirs=$out/img2pdf-$name.pdf size_ratio
  [ "$(qpdf --show-npages "$theirs")" = "$#" ] || { echo "img2pdf's $name PDF lacks pages" >&2; exit 1; }
  qpdf --check "$ours" >/dev/null || { echo "quillbay-$name.pdf does not pass qpdf --check" >&2; exit 1; }
  "$(dirname "$0")/check_png_pdf.py" "$ours" "$@"
  size_ratio=$(awk -v a="$(stat -c %s "$ours")" -v b="$(stat -c %s "$theirs")" 'BEGIN { printf "%.3f", a / b }')
  echo "quillbay-$name.pdf passes qpdf --check; size $(stat -c %s "$ours") bytes, img2pdf's $(stat -c %s "$theirs"):" \
    "$size_ratio of it"
  if awk -v r="$size_ratio" 'BEGIN { exit !(r > 1.02) }'; then
    echo "quillbay's $name PDF is $size_ratio of img2pdf's size, past the 1.02 allowed" >&2
    exit 1
  fi
}

bytes=$(cat "${screens[@]}" | wc -c)
echo
echo "== ${#screens[@]} screenshots, 1920 x 1080 RGB PNG ($(ratio "$bytes" 1e6) MB), $runs runs of each side =="
time_batch png "${screens[@]}"
report_batch png "${#screens[@]}" "$bytes"
check_pngs png "${screens[@]}"

bytes=$(cat "${photos[@]}" | wc -c)
echo
echo "== ${#photos[@]} photos with alpha, 3000 x 2000 RGBA PNG ($(ratio "$bytes" 1e6) MB), $runs runs of each side =="
time_batch png-alpha "${photos[@]}" 2> >(grep -v 'Computing a separate soft mask' >&2)
report_batch png-alpha "${#photos[@]}" "$bytes"
check_pngs png-alpha "${photos[@]}"

echo
side=$((16#$(od -An -j16 -N4 -tx1 "$huge" | tr -d ' \n')))  # the header's width
echo "== One ${side} x ${side} PNG, grey with alpha ($(ratio "$(stat -c %s "$huge")" 1e6) MB), decoded and written again =="
huge_figures=$(run_quillbay "$out/png-huge.txt" "$out/png-huge.pdf")
echo "quillbay: $(head -n 1 <<<"$huge_figures")"
echo "whole process: $(tail -n 1 <<<"$huge_figures" | awk '{ printf "%s s, %.0f MiB resident", $1, $2 / 1024 }')"
[ "$(qpdf --show-npages "$out/png-huge.pdf")" = 1 ] || { echo "the ${side} x ${side} PDF lacks its page" >&2; exit 1; }
qpdf --check "$out/png-huge.pdf" >/dev/null || { echo "png-huge.pdf does not pass qpdf --check" >&2; exit 1; }
echo "png-huge.pdf passes qpdf --check: $(pdfimages -list "$out/png-huge.pdf" | awk 'NR > 2 { printf "%s%s %sx%s", s, $3, $4, $5; s = ", " }')"
rm -f "$out/png-huge.pdf"
huge_peak=$(head -n 1 <<<"$huge_figures" | figure peak-MiB)
if awk -v p="$huge_peak" -v b="$budget_mib" 'BEGIN { exit !(p > b) }'; then
  echo "converting the ${side} x ${side} PNG took $huge_peak MiB at its peak, past the budget of $budget_mib MiB" >&2
  exit 1
fi

echo
echo "== The window's early look against the engine's whole proof with the same thumbnail, one thread =="
looks=$(wine "$look_bench" 3 "$(winpath "$pngs/screens")" "$(winpath "$pngs/photos")" </dev/null | tr -d '\r')
echo "$looks"
for side in whole look; do wine "$look_bench" memory "$side" "$(winpath "${photos[0]}")" </dev/null | tr -d '\r'; done
look_ratio=$(tail -n 1 <<<"$looks" | sed -n 's/.*whole proof \([0-9.]*\) ms, look \([0-9.]*\) ms.*/\2 \1/p')

echo
echo "png ${side}x${side} peak MiB $huge_peak"
# Whole processes, Wine's start included, as a user runs either.
echo "ratio png quillbay/img2pdf $(ratio "$(of png qp_med)" "$(of png img_med)")"
echo "ratio png-alpha quillbay/img2pdf $(ratio "$(of png-alpha qp_med)" "$(of png-alpha img_med)")"
# shellcheck disable=SC2086
echo "ratio png-alpha look/whole-proof $(ratio $look_ratio)"
