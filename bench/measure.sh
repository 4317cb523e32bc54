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

winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }
# The minimum and the median of the numbers on standard input.
min_median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%s %s\n", v[1], NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", a / b }'; }
# The value after a key on convert_bench's figures line.
figure() { awk -v key="$1" '{ for (i = 1; i < NF; ++i) if ($i == key) { print $(i + 1); next } }'; }

# The conversion of one list, as the program does it; its figures line, then the whole process's
# seconds and largest resident size in KiB on a second line.
run_quillbay() {  # list output.pdf [threads]
  rm -f "$2"
  local line
  line=$(/usr/bin/time -f "%e %M" -o "$out/time.txt" wine "$convert_bench" "$(winpath "$(dirname "$2")")\\$(basename "$2")" \
    "$(winpath "$1")" ${3:+"$3"} | tr -d '\r')
  echo "$line"
  cat "$out/time.txt"
  case $line in *'status "Done: '*) ;; *) report_failed_run "$2" "$line" >&2; exit 1 ;; esac
}

# What a failed run left: the program's line (none when the process died before its output was
# flushed), how the process ended, and whether the PDF it wrote is whole. The PDF is kept.
report_failed_run() {  # output.pdf line
  echo "quillbay's conversion failed: ${2:-no figures line}"
  sed 's/^/  process: /' "$out/time.txt"
  if [ -f "$1" ]; then
    cp "$1" "$out/failed-run.pdf"
    echo "  its PDF, kept as $out/failed-run.pdf: $(qpdf --check "$1" >/dev/null 2>&1 && echo "passes qpdf --check, $(qpdf --show-npages "$1") pages" || echo "does not pass qpdf --check")"
  else
    echo "  it left no PDF"
  fi
}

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
bytes=$(cat "${photos[@]}" | wc -c)  # also warms the file cache
echo
echo "== One PDF of ${#photos[@]} photos ($(ratio "$bytes" 1e6) MB), $runs runs of each side, warm caches =="
: >"$out/cat.txt"; : >"$out/img2pdf.txt"; : >"$out/quillbay.txt"
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e %M" -o "$out/time.txt" cat "${photos[@]}" >/dev/null
  cat "$out/time.txt" >>"$out/cat.txt"
  rm -f "$out/img2pdf.pdf"
  /usr/bin/time -f "%e %M" -o "$out/time.txt" img2pdf -o "$out/img2pdf.pdf" "${photos[@]}"
  cat "$out/time.txt" >>"$out/img2pdf.txt"
  run_quillbay "$out/batch.txt" "$out/quillbay.pdf" | paste -sd ' ' >>"$out/quillbay.txt"
done

read -r cat_min cat_med < <(cut -d' ' -f1 "$out/cat.txt" | min_median)
read -r img_min img_med < <(cut -d' ' -f1 "$out/img2pdf.txt" | min_median)
read -r q_min q_med < <(figure ms <"$out/quillbay.txt" | awk '{ printf "%.2f\n", $1 / 1000 }' | min_median)
read -r qp_min qp_med < <(awk '{ print $(NF - 1) }' "$out/quillbay.txt" | min_median)
cat_kib=$(cut -d' ' -f2 "$out/cat.txt" | sort -g | tail -n 1)
img_kib=$(cut -d' ' -f2 "$out/img2pdf.txt" | sort -g | tail -n 1)
qp_kib=$(awk '{ print $NF }' "$out/quillbay.txt" | sort -g | tail -n 1)
peak=$(figure peak-MiB <"$out/quillbay.txt" | sort -g | tail -n 1)
idle=$(figure idle-MiB <"$out/quillbay.txt" | sort -g | tail -n 1)
mib() { awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; }
printf '%-26s %9s %9s   %s\n' "" "min s" "median s" "peak memory" \
  "read limit (cat)" "$cat_min" "$cat_med" "$(mib "$cat_kib") resident" \
  "img2pdf" "$img_min" "$img_med" "$(mib "$img_kib") resident" \
  "quillbay, the batch" "$q_min" "$q_med" "$peak MiB private bytes (idle process $idle)" \
  "quillbay, whole process" "$qp_min" "$qp_med" "$(mib "$qp_kib") resident, Wine's start included"
awk -v s="$q_med" -v n="${#photos[@]}" -v b="$bytes" \
  'BEGIN { printf "quillbay (median): %.1f pages/s, %.1f MB/s\n", n / s, b / 1e6 / s }'
echo "quillbay / img2pdf: $(ratio "$q_min" "$img_min") of the minimums, $(ratio "$q_med" "$img_med") of the medians"
echo "quillbay / read limit: $(ratio "$q_min" "$cat_min") of the minimums, $(ratio "$q_med" "$cat_med") of the medians"

echo
echo "== Checks of the last run's PDFs =="
pages_ours=$(qpdf --show-npages "$out/quillbay.pdf")
pages_theirs=$(qpdf --show-npages "$out/img2pdf.pdf")
[ "$pages_ours" = "$pages_theirs" ] || { echo "page counts differ: quillbay $pages_ours, img2pdf $pages_theirs" >&2; exit 1; }
echo "both PDFs have $pages_ours pages"
"$(dirname "$0")/check_pdf.py" "$out/quillbay.pdf" "${photos[@]}"
qpdf --check "$out/quillbay.pdf" >/dev/null
echo "quillbay.pdf passes qpdf --check"

echo
echo "== Peak memory of converting ${#large_photos[@]} 24-megapixel photos =="
large_figures=$(run_quillbay "$out/large.txt" "$out/large.pdf" | head -n 1)
echo "quillbay: $large_figures"
rm -f "$out/large.pdf"

echo
echo "== One PDF of ${#progressive_photos[@]} progressive photos, $runs runs of each side =="
cat "${progressive_photos[@]}" >/dev/null
: >"$out/img2pdf-progressive.txt"; : >"$out/quillbay-progressive.txt"
for _ in $(seq "$runs"); do
  rm -f "$out/img2pdf-progressive.pdf"
  /usr/bin/time -f "%e %M" -o "$out/time.txt" img2pdf -o "$out/img2pdf-progressive.pdf" "${progressive_photos[@]}"
  cat "$out/time.txt" >>"$out/img2pdf-progressive.txt"
  run_quillbay "$out/progressive.txt" "$out/quillbay-progressive.pdf" | paste -sd ' ' >>"$out/quillbay-progressive.txt"
done
read -r pimg_min pimg_med < <(cut -d' ' -f1 "$out/img2pdf-progressive.txt" | min_median)
read -r pq_min pq_med < <(figure ms <"$out/quillbay-progressive.txt" | awk '{ printf "%.2f\n", $1 / 1000 }' | min_median)
ppeak=$(figure peak-MiB <"$out/quillbay-progressive.txt" | sort -g | tail -n 1)
printf '%-26s %9s %9s\n' "" "min s" "median s" "img2pdf" "$pimg_min" "$pimg_med" "quillbay" "$pq_min" "$pq_med"
echo "quillbay / img2pdf: $(ratio "$pq_min" "$pimg_min") of the minimums, $(ratio "$pq_med" "$pimg_med") of the medians"
"$(dirname "$0")/check_pdf.py" "$out/quillbay-progressive.pdf" "${progressive_photos[@]}"

echo
echo "== Peak private bytes against the memory budget ($budget_mib MiB) =="
echo "baseline batch: $peak MiB; progressive batch: $ppeak MiB; 24-megapixel batch: $(echo "$large_figures" | figure peak-MiB) MiB"

echo
echo "== Per picture, with one inspection thread: what more cores would give =="
single=$(run_quillbay "$out/batch.txt" "$out/single.pdf" 1 | head -n 1)
rm -f "$out/single.pdf"
echo "quillbay, one inspection thread: $single"
# With one thread the pool reads and inspects each picture while the writer copies the one before,
# so a picture costs its read and inspection; the writer's copy, which no thread shares, is about
# one read of the file (the read limit). On k cores the pictures are inspected k at a time, until
# the copy is what bounds the run.
echo "$single" | figure ms | awk -v n="${#photos[@]}" -v copy="$cat_med" -v img="$img_med" '{
  per = $1 / 1000 / n; copy_per = copy / n
  for (k = 2; k <= 8; k *= 2) {
    t = n * (per / k > copy_per ? per / k : copy_per)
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
  "img2pdf" "$img_min" "$img_med" "$(mib "$img_kib") resident" \
  "quillbay-cli" "$cli_min" "$cli_med" "$(mib "$cli_kib") resident, Wine's start included"
[ "$(qpdf --show-npages "$out/cli.pdf")" = "${#photos[@]}" ] || { echo "quillbay-cli's PDF lacks pages" >&2; exit 1; }
"$(dirname "$0")/check_pdf.py" "$out/cli.pdf" "${photos[@]}"

echo
echo "ratio quillbay/img2pdf $(ratio "$q_med" "$img_med")"
echo "ratio inspection/full-decode $inspection_ratio"
echo "peak quillbay MiB $peak"
echo "ratio progressive quillbay/img2pdf $(ratio "$pq_med" "$pimg_med")"
echo "ratio cli/img2pdf $(ratio "$cli_med" "$img_med")"
