#!/usr/bin/env bash
# Opens a PDF in four readers (poppler, MuPDF, Ghostscript, pdf.js) and checks each page's size and
# that its picture is drawn: check_readers.sh PDF WxH... (the pages' sizes in points, in order)
set -euo pipefail
pdf=$1; shift
expected=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpi=4  # a 14,400-point side is 800 pixels
failures=0

fail() { echo "$*"; failures=$((failures + 1)); }

# A reader's picture of page i: its size against the points at $dpi, within a pixel of rounding,
# and not blank.
check_render() {
  local reader=$1 i=$2 png=$3 width height mean want_w want_h
  if [ ! -s "$png" ]; then fail "$reader: page $i not rendered"; return; fi
  read -r width height mean < <(convert "$png" -format '%w %h %[fx:mean]\n' info:)
  want_w=$(awk -v s="${expected[i - 1]%x*}" -v d=$dpi 'BEGIN { print s * d / 72 }')
  want_h=$(awk -v s="${expected[i - 1]#*x}" -v d=$dpi 'BEGIN { print s * d / 72 }')
  awk -v w="$width" -v h="$height" -v ww="$want_w" -v wh="$want_h" \
    'BEGIN { exit !((w - ww) ^ 2 <= 1.5 ^ 2 && (h - wh) ^ 2 <= 1.5 ^ 2) }' ||
    fail "$reader: page $i is ${width}x${height} pixels, not ${want_w}x${want_h}"
  awk -v m="$mean" 'BEGIN { exit !(m < 0.95) }' || fail "$reader: page $i is blank"
}

pdfjs_dir() {
  local cache=${QUILLBAY_CACHE:-$HOME/.cache/quillbay}/pdfjs
  mkdir -p "$cache"
  (
    flock 9
    if [ ! -f "$cache/node_modules/pdfjs-dist/legacy/build/pdf.mjs" ]; then
      command -v npm >/dev/null || apt-get install -y npm >/dev/null
      npm install --prefix "$cache" --no-save --silent pdfjs-dist@4 >/dev/null
    fi
  ) 9>"$cache/.lock"
  echo "$cache"
}

pages=${#expected[@]}
for i in $(seq 1 "$pages"); do
  pdftoppm -r $dpi -f "$i" -l "$i" -singlefile -png "$pdf" "$work/poppler-$i" 2>"$work/poppler.err" ||
    fail "poppler: $(cat "$work/poppler.err")"
  check_render poppler "$i" "$work/poppler-$i.png"
  mutool draw -q -r $dpi -o "$work/mupdf-$i.png" "$pdf" "$i" 2>"$work/mupdf.err" ||
    fail "mupdf: $(cat "$work/mupdf.err")"
  # Debian's MuPDF is built without colour management and says so on every page.
  grep -v 'ICC support is not available' "$work/mupdf.err" >"$work/mupdf.warnings" || true
  [ -s "$work/mupdf.warnings" ] && fail "mupdf warns: $(cat "$work/mupdf.warnings")"
  check_render mupdf "$i" "$work/mupdf-$i.png"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r$dpi -dFirstPage="$i" -dLastPage="$i" \
    -o "$work/gs-$i.png" "$pdf" >"$work/gs.err" 2>&1 || fail "ghostscript: $(cat "$work/gs.err")"
  [ -s "$work/gs.err" ] && fail "ghostscript warns: $(cat "$work/gs.err")"
  check_render ghostscript "$i" "$work/gs-$i.png"
done

modules=$(pdfjs_dir)
cp "$(dirname "$0")/pdfjs_pages.mjs" "$modules/pdfjs_pages.mjs"
if node "$modules/pdfjs_pages.mjs" "$pdf" >"$work/pdfjs.out" 2>"$work/pdfjs.err"; then
  mapfile -t seen <"$work/pdfjs.out"
  for i in $(seq 1 "$pages"); do
    want=$(awk -v s="${expected[i - 1]}" 'BEGIN { split(s, p, "x"); printf "%.2fx%.2f images=1", p[1], p[2] }')
    [ "${seen[i - 1]:-}" = "$want" ] || fail "pdf.js: page $i reads '${seen[i - 1]:-}', not '$want'"
  done
  [ -s "$work/pdfjs.err" ] && fail "pdf.js warns: $(cat "$work/pdfjs.err")"
else
  fail "pdf.js: $(cat "$work/pdfjs.err")"
fi

[ "$failures" -eq 0 ] && echo "all four readers show the ${pages} pages"
exit $((failures > 0))
