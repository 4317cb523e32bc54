#!/usr/bin/env bash
# What a document's choices cost: the 200-photo batch made smaller for e-mail against the lossless
# run (time and size), and the 50 scans at the resolution they record (300 dpi) beside img2pdf,
# whose pages must be the same size; bench/run.sh runs it inside Wine's environment.
#
#   bench/measure_documents.sh BUILD RUNS BATCH SCANS
#       BATCH: the folder of photos bench/make_batch.sh made; SCANS: the folder bench/make_scans.sh made
set -euo pipefail
build=$1 runs=$2 batch=$3 scans=$4
out=$(realpath "$build")/bench-out
mkdir -p "$out"
convert_bench=$(realpath "$build/bench/convert_bench.exe")
# shellcheck source=timing.sh
source "$(dirname "$0")/timing.sh"

photos=("$batch"/*.jpg)
for p in "${photos[@]}"; do winpath "$p"; done >"$out/documents-photos.txt"
echo
echo "== ${#photos[@]} photos made smaller for e-mail (1600 pixels, quality 80) against the lossless run, $runs runs of each =="
: >"$out/times-lossless.txt"; : >"$out/times-email.txt"
for _ in $(seq "$runs"); do
  bench_options=()
  run_quillbay "$out/documents-photos.txt" "$out/quillbay-lossless.pdf" | paste -sd ' ' >>"$out/times-lossless.txt"
  bench_options=(shrink=email)
  run_quillbay "$out/documents-photos.txt" "$out/quillbay-email.pdf" | paste -sd ' ' >>"$out/times-email.txt"
done
bench_options=()
read -r lossless_min lossless_med < <(figure ms <"$out/times-lossless.txt" | awk '{ printf "%.2f\n", $1 / 1000 }' | min_median)
read -r email_min email_med < <(figure ms <"$out/times-email.txt" | awk '{ printf "%.2f\n", $1 / 1000 }' | min_median)
lossless_bytes=$(stat -c %s "$out/quillbay-lossless.pdf")
email_bytes=$(stat -c %s "$out/quillbay-email.pdf")
qpdf --check "$out/quillbay-email.pdf" >/dev/null
largest=$(pdfimages -list "$out/quillbay-email.pdf" | awk 'NR > 2 { print ($4 > $5 ? $4 : $5) }' | sort -n | tail -n 1)
[ "$largest" -le 1600 ] || { echo "a picture of the e-mail PDF is $largest pixels long" >&2; exit 1; }
printf '%-26s %9s %9s %14s\n' "" "min s" "median s" "PDF bytes" \
  "lossless" "$lossless_min" "$lossless_med" "$lossless_bytes" \
  "smaller for e-mail" "$email_min" "$email_med" "$email_bytes"
echo "the e-mail run's end: $(tail -n 1 "$out/times-email.txt" | sed 's/.*status "\(.*\)".*/\1/')"
echo "shrink email ${#photos[@]} photos ratio time/lossless $(ratio "$email_med" "$lossless_med")" \
  "size/lossless $(ratio "$email_bytes" "$lossless_bytes")"

scan_files=("$scans"/scan-*.tif)
for p in "${scan_files[@]}"; do winpath "$p"; done >"$out/recorded-scans.txt"
echo
echo "== ${#scan_files[@]} scans at the resolution they record (300 dpi), beside img2pdf, $runs runs of each side =="
bench_options=(dpi=recorded)
time_batch recorded-scans "${scan_files[@]}"
bench_options=()
report_batch recorded-scans "${#scan_files[@]}" "$(cat "${scan_files[@]}" | wc -c)"
page_sizes() { pdfinfo -f 1 -l 1000 "$1" | sed -n 's/^Page *[0-9]* size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p'; }
ours=$(page_sizes "$out/quillbay-recorded-scans.pdf") theirs=$(page_sizes "$out/img2pdf-recorded-scans.pdf")
[ "$(wc -l <<<"$ours")" = "${#scan_files[@]}" ] || { echo "quillbay's PDF lacks pages" >&2; exit 1; }
# Equal to a hundredth of a point, as pdfinfo prints them.
if ! paste -d ' ' <(echo "$ours") <(echo "$theirs") |
  awk '{ if ($1 - $3 > 0.01 || $3 - $1 > 0.01 || $2 - $4 > 0.01 || $4 - $2 > 0.01) exit 1 }'; then
  echo "the page sizes differ from img2pdf's: $(head -n 1 <<<"$ours") against $(head -n 1 <<<"$theirs")" >&2
  exit 1
fi
echo "every page is $(head -n 1 <<<"$ours" | tr ' ' 'x') points, as img2pdf's"
echo "ratio recorded-dpi quillbay/img2pdf $(ratio "$(of recorded-scans q_med)" "$(of recorded-scans img_med)")"
