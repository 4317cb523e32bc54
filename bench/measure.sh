#!/usr/bin/env bash
# The benchmark's measurements and report; bench/run.sh runs it inside Wine's environment.
#
#   bench/measure.sh BUILD RUNS BATCH LARGE_BATCH PROGRESSIVE_BATCH
set -euo pipefail
build=$1 runs=$2 batch=$3 large=$4 progressive=$5
out=$(realpath "$build")/bench-out
mkdir -p "$out"
inspect_bench=$(realpath "$build/bench/inspect_bench.exe")
convert_bench=$(realpath "$build/bench/convert_bench.exe")
photos=("$batch"/photo-*.jpg)
large_photos=("$large"/photo-*.jpg)
progressive_photos=("$progressive"/photo-*.jpg)
budget_mib=256  # kMemoryBudget in convert/MemoryBudget.h

# shellcheck source=timing.sh
source "$(dirname "$0")/timing.sh"

echo "== JPEG inspection against a full-size decode (median of 5 rounds) =="
# Wine's console ends lines with CR LF.
inspection=$(wine "$inspect_bench" time 5 "$(winpath "${photos[0]}")" "$(winpath "${photos[50]}")" \
  "$(winpath "${photos[100]}")" | tr -d '\r')
echo "$inspection"
inspection_ratio=$(echo "$inspection" | sed -n 's/^all files:.*ratio \([0-9.]*\)$/\1/p')
echo
echo "== Peak memory of inspecting one 24-megapixel photo =="
wine "$inspect_bench" memory inspect "$(winpath "${large_photos[0]}")"
wine "$inspect_bench" memory full "$(winpath "${large_photos[0]}")"

for p in "${photos[@]}"; do winpath "$p"; done >"$out/batch.txt"
for p in "${large_photos[@]}"; do winpath "$p"; done >"$out/large.txt"
for p in "${progressive_photos[@]}"; do winpath "$p"; done >"$out/progressive.txt"

bytes=$(cat "${photos[@]}" | wc -c)
echo
echo "== One PDF of ${#photos[@]} photos ($(ratio "$bytes" 1e6) MB), $runs runs of each side, warm caches =="
time_batch batch "${photos[@]}"
report_batch batch "${#photos[@]}" "$bytes"

echo
echo "== Checks of the last run's PDFs =="
pages_ours=$(qpdf --show-npages "$out/quillbay-batch.pdf")
pages_theirs=$(qpdf --show-npages "$out/img2pdf-batch.pdf")
[ "$pages_ours" = "$pages_theirs" ] || { echo "page counts differ: quillbay $pages_ours, img2pdf $pages_theirs" >&2; exit 1; }
echo "both PDFs have $pages_ours pages"
"$(dirname "$0")/check_pdf.py" "$out/quillbay-batch.pdf" "${photos[@]}"
qpdf --check "$out/quillbay-batch.pdf" >/dev/null
echo "quillbay-batch.pdf passes qpdf --check"

echo
echo "== Peak memory of converting ${#large_photos[@]} 24-megapixel photos =="
large_figures=$(run_quillbay "$out/large.txt" "$out/large.pdf" | head -n 1)
echo "quillbay: $large_figures"
rm -f "$out/large.pdf"

progressive_bytes=$(cat "${progressive_photos[@]}" | wc -c)
echo
echo "== One PDF of ${#progressive_photos[@]} progressive photos ($(ratio "$progressive_bytes" 1e6) MB), $runs runs of each side, warm caches =="
time_batch progressive "${progressive_photos[@]}"
report_batch progressive "${#progressive_photos[@]}" "$progressive_bytes"
"$(dirname "$0")/check_pdf.py" "$out/quillbay-progressive.pdf" "${progressive_photos[@]}"

echo
echo "== Peak private bytes against the memory budget ($budget_mib MiB) =="
echo "baseline batch: $(of batch peak) MiB; progressive batch: $(of progressive peak) MiB; 24-megapixel batch: $(echo "$large_figures" | figure peak-MiB) MiB"

echo
echo "== Per picture, with one inspection thread: what more cores would give =="
single=$(run_quillbay "$out/batch.txt" "$out/single.pdf" 1 | head -n 1)
rm -f "$out/single.pdf"
echo "quillbay, one inspection thread: $single"
# With one thread on this machine's two cores, the pool reads and inspects each picture on one core
# while the writer copies the one before on the other, so the run's time per picture is its read
# and inspection. The copy, taken as one read of the file (the read limit), is what the writer
# alone does. On k cores, k threads inspect and the writer's copies take their share of the same
# cores, until the copy alone is what bounds the run.
echo "$single" | figure ms | awk -v n="${#photos[@]}" -v copy="$(of batch cat_med)" -v img="$(of batch img_med)" '{
  per = $1 / 1000 / n; copy_per = copy / n
  for (k = 2; k <= 8; k *= 2) {
    shared = (per + copy_per) / k
    t = n * (shared > copy_per ? shared : copy_per)
    printf "estimate on %d cores: %.2f s, %.2f of img2pdf (single-threaded, unchanged)\n", k, t, t / img
  }
}'

echo
echo "== The command line: quillbay-cli on the same batch, the whole process, $runs runs =="
cli=$(realpath "$build/cli/quillbay-cli.exe")
: >"$out/cli.txt"
for _ in $(seq "$runs"); do
  rm -f "$out/cli.pdf"
  /usr/bin/time -f "%e %M" -o "$out/time.txt" wine "$cli" --quiet -o "$(winpath "$out")\\cli.pdf" "$(winpath "$batch")" \
    </dev/null >/dev/null 2>"$out/cli-errors.txt" ||
    { echo "quillbay-cli failed: $(tr -d '\r' <"$out/cli-errors.txt")" >&2; exit 1; }
  cat "$out/time.txt" >>"$out/cli.txt"
done
read -r cli_min cli_med < <(cut -d' ' -f1 "$out/cli.txt" | min_median)
cli_kib=$(cut -d' ' -f2 "$out/cli.txt" | sort -g | tail -n 1)
printf '%-26s %9s %9s   %s\n' "" "min s" "median s" "peak memory" \
  "img2pdf" "$(of batch img_min)" "$(of batch img_med)" "$(mib "$(of batch img_kib)") resident" \
  "quillbay-cli" "$cli_min" "$cli_med" "$(mib "$cli_kib") resident, Wine's start included"
[ "$(qpdf --show-npages "$out/cli.pdf")" = "${#photos[@]}" ] || { echo "quillbay-cli's PDF lacks pages" >&2; exit 1; }
"$(dirname "$0")/check_pdf.py" "$out/cli.pdf" "${photos[@]}"

echo
echo "== The command line on the ${#progressive_photos[@]} progressive photos: img2pdf, the engine and quillbay-cli in turn, whole processes, $runs runs =="
# The three in turn, so that the machine's drift reaches each alike; the engine is convert_bench,
# whose run is the command line's but for the arguments, the folder's listing and the console.
: >"$out/cli-progressive.txt"
for _ in $(seq "$runs"); do
  rm -f "$out/img2pdf-cli-progressive.pdf" "$out/cli-progressive.pdf"
  /usr/bin/time -f "%e" -o "$out/time.txt" img2pdf -o "$out/img2pdf-cli-progressive.pdf" "${progressive_photos[@]}"
  img=$(cat "$out/time.txt")
  engine=$(run_quillbay "$out/progressive.txt" "$out/engine-progressive.pdf" | tail -n 1 | cut -d' ' -f1)
  /usr/bin/time -f "%e" -o "$out/time.txt" wine "$cli" --quiet -o "$(winpath "$out")\\cli-progressive.pdf" \
    "$(winpath "$progressive")" </dev/null >/dev/null 2>"$out/cli-errors.txt" ||
    { echo "quillbay-cli failed: $(tr -d '\r' <"$out/cli-errors.txt")" >&2; exit 1; }
  echo "$img $engine $(cat "$out/time.txt")" >>"$out/cli-progressive.txt"
done
read -r img_low progressive_img_med < <(cut -d' ' -f1 "$out/cli-progressive.txt" | min_median)
read -r engine_low progressive_engine_med < <(cut -d' ' -f2 "$out/cli-progressive.txt" | min_median)
read -r cli_low progressive_cli_med < <(cut -d' ' -f3 "$out/cli-progressive.txt" | min_median)
printf '%-26s %9s %9s\n' "" "min s" "median s" "img2pdf" "$img_low" "$progressive_img_med" \
  "quillbay, the engine" "$engine_low" "$progressive_engine_med" "quillbay-cli" "$cli_low" "$progressive_cli_med"
echo "quillbay-cli / the engine: $(ratio "$progressive_cli_med" "$progressive_engine_med") of the medians"
[ "$(qpdf --show-npages "$out/cli-progressive.pdf")" = "${#progressive_photos[@]}" ] ||
  { echo "quillbay-cli's progressive PDF lacks pages" >&2; exit 1; }
"$(dirname "$0")/check_pdf.py" "$out/cli-progressive.pdf" "${progressive_photos[@]}"
rm -f "$out/engine-progressive.pdf"

echo
echo "== 20,000 pages: one small photo given 20,000 times, peak private bytes =="
tiny=$out/tiny.jpg
convert -size 64x48 plasma:fractal -quality 85 "$tiny"
yes "$(winpath "$tiny")" | head -n 20000 >"$out/pages-20000.txt"
pages_figures=$(run_quillbay "$out/pages-20000.txt" "$out/pages-20000.pdf" | head -n 1)
echo "quillbay: $pages_figures"
[ "$(qpdf --show-npages "$out/pages-20000.pdf")" = 20000 ] || { echo "the 20,000-page PDF lacks pages" >&2; exit 1; }
qpdf --check "$out/pages-20000.pdf" >/dev/null
echo "pages-20000.pdf passes qpdf --check"
rm -f "$out/pages-20000.pdf"

echo
echo "== A PDF past 4 GiB: four pictures of 1.1 GiB and two small pages after them =="
large_pdf=$(wine "$(realpath "$build/bench/large_pdf_bench.exe")" "$(winpath "$out")\\large-4gib.pdf" \
  "$(winpath "$tiny")" | tr -d '\r')
echo "writer: $large_pdf"
qpdf --check "$out/large-4gib.pdf" >/dev/null
echo "large-4gib.pdf passes qpdf --check, $(qpdf --show-npages "$out/large-4gib.pdf") pages"
rm -f "$out/large-4gib.pdf"

echo
echo "== A stop inside a run of progressive photos, then the run's end: what a close waits for =="
stop_bench=$(realpath "$build/bench/stop_bench.exe")
for photo in "${progressive_photos[@]}"; do winpath "$photo"; done >"$out/stop.txt"
: >"$out/stops.txt"
for pages in 1 5 10; do
  rm -f "$out/stopped.pdf"
  wine "$stop_bench" "$(winpath "$out")\\stopped.pdf" "$(winpath "$out/stop.txt")" "$pages" </dev/null |
    tr -d '\r' | tee -a "$out/stops.txt"
done
stop_max=$(awk '{ print $3 }' "$out/stops.txt" | sort -g | tail -n 1)

echo
echo "== A stop while the next picture's read waits on a drive that gives nothing, then the run's end =="
# A FIFO held open for writing by this shell and never written: its read waits as a read from a
# network share that stopped answering does. The stop comes at the first page, when the pool is
# already waiting on it.
blocked=$out/blocked.jpg
rm -f "$blocked"
mkfifo "$blocked"
exec 9<>"$blocked"
{ winpath "${progressive_photos[0]}"; winpath "$blocked"; for photo in "${progressive_photos[@]:1:5}"; do winpath "$photo"; done; } \
  >"$out/blocked.txt"
: >"$out/blocked-stops.txt"
for _ in 1 2 3; do
  rm -f "$out/stopped.pdf"
  wine "$stop_bench" "$(winpath "$out")\\stopped.pdf" "$(winpath "$out/blocked.txt")" 1 </dev/null |
    tr -d '\r' | tee -a "$out/blocked-stops.txt"
done
exec 9>&-
rm -f "$blocked"
blocked_max=$(awk '{ print $3 }' "$out/blocked-stops.txt" | sort -g | tail -n 1)

echo
echo "== The window: thumbnails and verdicts of the batch beside a one-eighth decode of it on as many threads, then 2,000 photos given to the real window in its Pictures view =="
window=$(wine "$(realpath "$build/bench/window_bench.exe")" "$(winpath "$out/batch.txt")" 3 </dev/null | tr -d '\r')
echo "$window" | grep -v '^ratio \|^ui '

echo
echo "stop and close ms $stop_max (the slowest of three stops; the half second is the bound)"
echo "close during a blocked read ms $blocked_max (the slowest of three stops; the half second is the bound)"
echo "ratio quillbay/img2pdf $(ratio "$(of batch q_med)" "$(of batch img_med)")"
echo "ratio inspection/full-decode $inspection_ratio"
echo "peak quillbay MiB $(of batch peak)"
echo "ratio progressive quillbay/img2pdf $(ratio "$(of progressive q_med)" "$(of progressive img_med)")"
echo "pages 20000 peak MiB $(echo "$pages_figures" | figure peak-MiB)"
echo "ratio cli/img2pdf $(ratio "$cli_med" "$(of batch img_med)")"
echo "ratio cli-progressive/img2pdf $(ratio "$progressive_cli_med" "$progressive_img_med")"
echo "$window" | grep '^ratio thumbnails/scaled-decode \|^ui longest stall ms '
