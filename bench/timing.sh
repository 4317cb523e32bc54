# How the benchmark times a batch, shared by its scripts: quillbay (through convert_bench), img2pdf
# and the read limit side by side, and the report of their figures. The caller sets out (the output
# folder), runs (timed runs of each side) and convert_bench (the program's path).

winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }
# The minimum and the median of the numbers on standard input.
min_median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%s %s\n", v[1], NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", a / b }'; }
# The value after a key on convert_bench's figures line.
figure() { awk -v key="$1" '{ for (i = 1; i < NF; ++i) if ($i == key) { print $(i + 1); next } }'; }

# The conversion of one list, as the program does it; its figures line, then the whole process's
# seconds and largest resident size in KiB on a second line. The array bench_options, when set,
# goes to convert_bench after the list (shrink=..., dpi=...).
run_quillbay() {  # list output.pdf [threads]
  rm -f "$2"
  local line
  line=$(/usr/bin/time -f "%e %M" -o "$out/time.txt" wine "$convert_bench" "$(winpath "$(dirname "$2")")\\$(basename "$2")" \
    "$(winpath "$1")" ${3:+"$3"} ${bench_options[@]+"${bench_options[@]}"} | tr -d '\r')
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

# Times reading every file (the read limit), img2pdf and quillbay on one batch, RUNS times each side
# in turn, with warm caches. Its figures go on one line of $out/figures-NAME.txt, read back with
# `of NAME KEY`: seconds as _min and _med of cat, img (img2pdf), q (quillbay's run) and qp (its
# whole process); the largest resident KiB as _kib; quillbay's private bytes, peak and idle, in MiB.
# The last run's PDFs stay as img2pdf-NAME.pdf and quillbay-NAME.pdf.
time_batch() {  # NAME (its list is $out/NAME.txt) PHOTO...
  local name=$1; shift
  local times=$out/times-$name
  cat "$@" >/dev/null
  : >"$times-cat.txt"; : >"$times-img2pdf.txt"; : >"$times-quillbay.txt"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$out/time.txt" cat "$@" >/dev/null
    cat "$out/time.txt" >>"$times-cat.txt"
    rm -f "$out/img2pdf-$name.pdf"
    /usr/bin/time -f "%e %M" -o "$out/time.txt" img2pdf -o "$out/img2pdf-$name.pdf" "$@"
    cat "$out/time.txt" >>"$times-img2pdf.txt"
    run_quillbay "$out/$name.txt" "$out/quillbay-$name.pdf" | paste -sd ' ' >>"$times-quillbay.txt"
  done
  local cat_min cat_med img_min img_med q_min q_med qp_min qp_med
  read -r cat_min cat_med < <(cut -d' ' -f1 "$times-cat.txt" | min_median)
  read -r img_min img_med < <(cut -d' ' -f1 "$times-img2pdf.txt" | min_median)
  read -r q_min q_med < <(figure ms <"$times-quillbay.txt" | awk '{ printf "%.2f\n", $1 / 1000 }' | min_median)
  read -r qp_min qp_med < <(awk '{ print $(NF - 1) }' "$times-quillbay.txt" | min_median)
  echo "cat_min $cat_min cat_med $cat_med img_min $img_min img_med $img_med q_min $q_min q_med $q_med" \
    "qp_min $qp_min qp_med $qp_med" \
    "cat_kib $(cut -d' ' -f2 "$times-cat.txt" | sort -g | tail -n 1)" \
    "img_kib $(cut -d' ' -f2 "$times-img2pdf.txt" | sort -g | tail -n 1)" \
    "qp_kib $(awk '{ print $NF }' "$times-quillbay.txt" | sort -g | tail -n 1)" \
    "peak $(figure peak-MiB <"$times-quillbay.txt" | sort -g | tail -n 1)" \
    "idle $(figure idle-MiB <"$times-quillbay.txt" | sort -g | tail -n 1)" >"$out/figures-$name.txt"
}
of() { figure "$2" <"$out/figures-$1.txt"; }  # NAME KEY

mib() { awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; }
# A batch's figures as a table, and quillbay's ratios.
report_batch() {  # NAME PHOTO_COUNT BYTES
  local name=$1
  printf '%-26s %9s %9s   %s\n' "" "min s" "median s" "peak memory" \
    "read limit (cat)" "$(of "$name" cat_min)" "$(of "$name" cat_med)" "$(mib "$(of "$name" cat_kib)") resident" \
    "img2pdf" "$(of "$name" img_min)" "$(of "$name" img_med)" "$(mib "$(of "$name" img_kib)") resident" \
    "quillbay, the batch" "$(of "$name" q_min)" "$(of "$name" q_med)" \
    "$(of "$name" peak) MiB private bytes (idle process $(of "$name" idle))" \
    "quillbay, whole process" "$(of "$name" qp_min)" "$(of "$name" qp_med)" \
    "$(mib "$(of "$name" qp_kib)") resident, Wine's start included"
  awk -v s="$(of "$name" q_med)" -v n="$2" -v b="$3" \
    'BEGIN { printf "quillbay (median): %.1f pages/s, %.1f MB/s\n", n / s, b / 1e6 / s }'
  echo "quillbay / img2pdf: $(ratio "$(of "$name" q_min)" "$(of "$name" img_min)") of the minimums," \
    "$(ratio "$(of "$name" q_med)" "$(of "$name" img_med)") of the medians"
  echo "quillbay / read limit: $(ratio "$(of "$name" q_min)" "$(of "$name" cat_min)") of the minimums," \
    "$(ratio "$(of "$name" q_med)" "$(of "$name" cat_med)") of the medians"
}
