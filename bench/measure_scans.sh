#!/usr/bin/env bash
# The scans' benchmark: black-and-white A4 pages at 300 dpi as CCITT Group 4 TIFF, as one file a
# page and as one multi-page file, beside img2pdf; bench/run.sh runs it inside Wine's environment.
#
#   bench/measure_scans.sh BUILD RUNS SCANS     SCANS: the folder bench/make_scans.sh made
set -euo pipefail
build=$1 runs=$2 scans=$3
out=$(realpath "$build")/bench-out
mkdir -p "$out"
convert_bench=$(realpath "$build/bench/convert_bench.exe")
# shellcheck source=timing.sh
source "$(dirname "$0")/timing.sh"

files=("$scans"/scan-*.tif)
multi=$scans/multi/scans.tif
for p in "${files[@]}"; do winpath "$p"; done >"$out/scans.txt"
winpath "$multi" >"$out/scans-multi.txt"

# Both PDFs whole, with a page for each scan; the size of ours against img2pdf's.
check_scans() {  # NAME
  local ours=$out/quillbay-$1.pdf theirs=$out/img2pdf-$1.pdf
  [ "$(qpdf --show-npages "$ours")" = "${#files[@]}" ] || { echo "quillbay's $1 PDF lacks pages" >&2; exit 1; }
  [ "$(qpdf --show-npages "$theirs")" = "${#files[@]}" ] || { echo "img2pdf's $1 PDF lacks pages" >&2; exit 1; }
  qpdf --check "$ours" >/dev/null
  echo "quillbay-$1.pdf passes qpdf --check; size $(stat -c %s "$ours") bytes, img2pdf's $(stat -c %s "$theirs"):" \
    "$(ratio "$(stat -c %s "$ours")" "$(stat -c %s "$theirs")") of it"
}

bytes=$(cat "${files[@]}" | wc -c)
echo
echo "== ${#files[@]} scanned A4 pages, 300 dpi Group 4 TIFF, one file each ($(ratio "$bytes" 1e6) MB), $runs runs of each side =="
time_batch scans "${files[@]}"
report_batch scans "${#files[@]}" "$bytes"
check_scans scans

echo
echo "== The same ${#files[@]} pages as one multi-page TIFF ($(ratio "$(stat -c %s "$multi")" 1e6) MB) =="
time_batch scans-multi "$multi"
report_batch scans-multi "${#files[@]}" "$(stat -c %s "$multi")"
check_scans scans-multi

echo
# Whole processes, Wine's start included, as a user runs either: img2pdf copies the strips, quillbay
# decodes each page in full before it copies it.
files_ratio=$(ratio "$(of scans qp_med)" "$(of scans img_med)")
multi_ratio=$(ratio "$(of scans-multi qp_med)" "$(of scans-multi img_med)")
echo "scans quillbay/img2pdf, whole processes: one file a page $files_ratio, one multi-page file $multi_ratio (medians)"
# The closing line is the worse of the two.
echo "ratio tiff quillbay/img2pdf $(awk -v a="$files_ratio" -v b="$multi_ratio" 'BEGIN { print (a > b ? a : b) }')"
