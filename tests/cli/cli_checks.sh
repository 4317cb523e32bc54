#!/usr/bin/env bash
# quillbay-cli.exe run for real under Wine: its arguments, options and exit codes as a table; a
# refused picture named with the reason; standard error redirected to a file; names beyond ASCII and
# a path past MAX_PATH. Every PDF is checked with qpdf and poppler.
#
# Needs: WINEPREFIX and DISPLAY (scripts/with-wine.sh), QB_CLI (quillbay-cli.exe), QB_CTRL_C
# (ctrl_c_run.exe, which presses Ctrl+C for it), QB_HOLD_OPEN (hold_open.exe, which holds a file
# open as a viewer does) and QB_OUT (a folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export QB_EXE=$QB_CLI QB_PROBE=$QB_CLI  # driver.sh's checks want both set; no window is driven here
source "$here/../gui/driver.sh"
rm -rf "$QB_OUT"
mkdir -p "$QB_OUT"

version=$(head -n 1 "$here/../../VERSION")
pictures=$QB_OUT/pictures
mapfile -t names < <(qb_make_pictures "$pictures" 4)
files=("${names[@]/#/$pictures/}")
printf 'not a picture\n' >"$QB_OUT/broken.jpg"
printf 'not a picture either\n' >"$QB_OUT/notes.txt"
mkdir -p "$QB_OUT/empty" "$QB_OUT/a-folder"
w() { qb_windows_path "$1"; }

# Runs quillbay-cli with standard output and standard error each into a file; sets rc, out and err
# (Wine's CR taken off).
run_cli() {
  set +e
  wine "$QB_CLI" "$@" >"$QB_OUT/stdout.txt" 2>"$QB_OUT/stderr.txt" </dev/null
  rc=$?
  set -e
  out=$(tr -d '\r' <"$QB_OUT/stdout.txt")
  err=$(tr -d '\r' <"$QB_OUT/stderr.txt")
}
expect_run() {  # CODE TEXT_IN_OUTPUT ARGS...: TEXT is looked for in standard output and error
  local code=$1 text=$2; shift 2
  run_cli "$@"
  [ "$rc" = "$code" ] || qb_fail "quillbay-cli $* ended with $rc, expected $code; it said: $out $err"
  case "$out$err" in *"$text"*) ;; *) qb_fail "quillbay-cli $* did not say \"$text\"; it said: $out $err" ;; esac
}
no_file() { [ ! -e "$1" ] || qb_fail "$1 is there, but nothing should have been written"; }

out_pdf=$QB_OUT/out.pdf
existing=$QB_OUT/existing.pdf
printf 'keep me\n' >"$existing"

echo "== arguments, options and exit codes"
# code | what it says | arguments; OUT is the output, PICS the pictures' folder, HERE the checks'
# folder, VERSION the VERSION file's.
while IFS='|' read -r code text args; do
  [ -n "$code" ] || continue
  read -ra words <<<"$args"
  words=("${words[@]//OUT/$(w "$out_pdf")}")
  words=("${words[@]//PICS/$(w "$pictures")}")
  words=("${words[@]//HERE/$(w "$QB_OUT")}")
  rm -f "$out_pdf"
  expect_run "$code" "${text//VERSION/$version}" "${words[@]}"
  [ "$code" = 0 ] || no_file "$out_pdf"
  echo "ok: $code ${words[*]}"
done <<'TABLE'
0|quillbay-cli VERSION|--version
2|Usage: quillbay-cli -o OUT.pdf|
0|Usage: quillbay-cli -o OUT.pdf|--help
0|Exit codes:|/?
0|6  with --skip-bad|--help
2|no output: give -o OUT.pdf|PICS
2|no pictures|-o OUT
2|unknown option "--colour"|-o OUT --colour PICS
2|--page-size takes picture, a4 or letter|-o OUT --page-size a3 PICS
2|--dpi takes a whole number of dots per inch from 50 to 4800, recorded or recorded:N, not "9600"|-o OUT --dpi 9600 PICS
2|--margin applies to --page-size a4 or letter|-o OUT --margin 5 PICS
2|-o needs a value|PICS -o
3|was not found|-o OUT PICS\picture-1.jpg PICS\missing.jpg
3|no picture matches|-o OUT PICS\*.png
3|no picture matches|-o OUT HERE\notes.*
3|holds no pictures|-o OUT HERE\empty
3|wildcards are expanded in the file name only|-o OUT HERE\p*\picture-1.jpg
4|already exists: add --force|-o HERE\existing.pdf PICS
4|is a folder|-o HERE\a-folder --force PICS
TABLE
[ "$(cat "$existing")" = "keep me" ] || qb_fail "an existing output was changed without --force"

echo "== a conversion, with progress on standard error redirected to a file"
expect_run 0 "" -o "$(w "$out_pdf")" "$(w "$pictures")"
qb_check_pdf "$out_pdf" "${files[@]}"
[ -z "$out" ] || qb_fail "standard output should stay empty during a conversion; it held: $out"
for i in 1 2 3 4; do
  grep -qxF "quillbay-cli: picture $i of 4: $(w "$pictures")\\${names[i - 1]}" <<<"$err" ||
    qb_fail "no plain progress line for picture $i; standard error held: $err"
done
[ "$(grep -c '' <<<"$err")" = 5 ] || qb_fail "expected four page lines and the end's line; got: $err"

echo "== every line on standard error starts with the program's name"
for args in "-o $(w "$out_pdf") --force $(w "$pictures")" "-o $(w "$out_pdf") --bogus" \
            "-o $(w "$out_pdf") --force $(w "$pictures")\\picture-1.jpg $(w "$QB_OUT/broken.jpg")"; do
  read -ra words <<<"$args"
  run_cli "${words[@]}"
  [ -n "$err" ] || qb_fail "quillbay-cli $args wrote nothing on standard error"
  ! grep -qv '^quillbay-cli: ' <<<"$err" || qb_fail "quillbay-cli $args wrote a line without its name: $err"
done
grep -qF "Leave it off the command line" <<<"$err" || qb_fail "the refusal does not speak of the command line: $err"
! grep -qi "list" <<<"$err" || qb_fail "the refusal speaks of a list: $err"

echo "== --sort, a pattern and files in their order; --force replaces"
rm -f "$out_pdf"
expect_run 0 "" -o "$(w "$out_pdf")" "$(w "$pictures")\\picture-3.jpg" "$(w "$pictures")\\picture-?.jpg"
qb_check_pdf "$out_pdf" "${files[2]}" "${files[@]}"
expect_run 4 "already exists" -o "$(w "$out_pdf")" "$(w "$pictures")"
expect_run 0 "" --force --sort --quiet -o "$(w "$out_pdf")" "$(w "$pictures")\\picture-4.jpg" "$(w "$pictures")\\picture-2.jpg"
qb_check_pdf "$out_pdf" "${files[1]}" "${files[3]}"
[ -z "$err$out" ] || qb_fail "--quiet should write nothing on success; it wrote: $out $err"

echo "== properties and bookmarks; the title is the output's name unless one is given"
rm -f "$out_pdf"
expect_run 0 "" --quiet --bookmarks --author "Анна Петрова" --keywords "море, 写真" -o "$(w "$out_pdf")" \
  "$(w "$pictures")\\picture-2.jpg" "$(w "$pictures")\\picture-1.jpg"
info=$(pdfinfo -enc UTF-8 "$out_pdf")
grep -qxF "Title:           out" <<<"$info" || qb_fail "the title is not the output's name: $info"
grep -qxF "Author:          Анна Петрова" <<<"$info" || qb_fail "the author did not come through: $info"
grep -qxF "Keywords:        море, 写真" <<<"$info" || qb_fail "the keywords did not come through: $info"
outline=$(qpdf --json --json-key=outlines "$out_pdf" |
  python3 -c 'import sys, json; [print(o["destpageposfrom1"], o["title"]) for o in json.load(sys.stdin)["outlines"]]')
[ "$outline" = $'1 picture-2\n2 picture-1' ] || qb_fail "the bookmarks are not the pictures' names in page order: $outline"
expect_run 0 "" --quiet --force --title "Holiday 2024" --subject "Pictures" -o "$(w "$out_pdf")" "$(w "$pictures")"
info=$(pdfinfo -enc UTF-8 "$out_pdf")
grep -qxF "Title:           Holiday 2024" <<<"$info" || qb_fail "--title was not used: $info"
grep -qxF "Subject:         Pictures" <<<"$info" || qb_fail "--subject was not used: $info"
[ "$(qpdf --json --json-key=outlines "$out_pdf" | python3 -c 'import sys, json; print(len(json.load(sys.stdin)["outlines"]))')" = 0 ] ||
  qb_fail "bookmarks were written without --bookmarks"
qb_check_pdf "$out_pdf" "${files[@]}"

echo "== a smaller PDF: the longer pictures encoded again, the others copied; the end says so"
# qb_make_pictures' pictures are 120 to 168 pixels wide: the two widest pass 150.
expect_run 0 "2 pictures made smaller" --force --shrink 150:70 -o "$(w "$out_pdf")" "$(w "$pictures")"
qpdf --check "$out_pdf" >/dev/null || qb_fail "qpdf finds the smaller PDF broken"
widths=$(pdfimages -list "$out_pdf" | awk 'NR > 2 { print $4 }' | tr '\n' ' ')
[ "$widths" = "120 136 150 150 " ] || qb_fail "the pictures' widths in the smaller PDF are $widths"
pdfimages -j -f 1 -l 2 "$out_pdf" "$QB_OUT/kept"
cmp -s "$QB_OUT/kept-000.jpg" "${files[0]}" && cmp -s "$QB_OUT/kept-001.jpg" "${files[1]}" ||
  qb_fail "a picture within the limit was not copied byte for byte"
expect_run 2 "--shrink takes email, screen or PIXELS[:QUALITY]" --force --shrink small -o "$(w "$out_pdf")" "$(w "$pictures")"

# The names of the run's temporary files in a folder; none may be left.
no_temporary() { ! ls "$1" | grep -q '^~quillbay-' || qb_fail "a temporary file was left in $1: $(ls "$1")"; }

echo "== a refused picture: named, with the reason, on standard error; nothing written"
rm -f "$out_pdf"
run_cli --quiet -o "$(w "$out_pdf")" "$(w "$pictures")\\picture-1.jpg" "$(w "$QB_OUT/broken.jpg")"
[ "$rc" = 3 ] || qb_fail "a refused picture ended with $rc, expected 3: $err"
grep -qF "broken.jpg" <<<"$err" || qb_fail "the refusal does not name the picture: $err"
[ -z "$out" ] || qb_fail "a refusal belongs on standard error, not output: $out"
no_file "$out_pdf"
echo "it said: $err"
cp "$existing" "$QB_OUT/old.pdf"
run_cli --force -o "$(w "$QB_OUT/old.pdf")" "$(w "$pictures")\\picture-1.jpg" "$(w "$QB_OUT/broken.jpg")"
[ "$rc" = 3 ] || qb_fail "a refused picture over an old PDF ended with $rc, expected 3: $err"
cmp -s "$existing" "$QB_OUT/old.pdf" || qb_fail "a refused run changed the old PDF"
no_temporary "$QB_OUT"

echo "== --skip-bad: the refused pictures named and left out, the others written, exit code 6"
head -c "$(( $(stat -c %s "${files[2]}") / 2 ))" "${files[2]}" >"$QB_OUT/cut.jpg"
expect_run 6 "broken.jpg" --skip-bad -o "$(w "$out_pdf")" "$(w "$pictures")\\picture-1.jpg" \
  "$(w "$QB_OUT/broken.jpg")" "$(w "$pictures")\\picture-2.jpg" "$(w "$QB_OUT/cut.jpg")"
grep -qF "cut.jpg\" is damaged or incomplete" <<<"$err" || qb_fail "--skip-bad did not name the cut picture: $err"
grep -qF "2 pictures left out" <<<"$err" || qb_fail "--skip-bad did not count what it left out: $err"
qb_check_pdf "$out_pdf" "${files[0]}" "${files[1]}"
echo "it said: $err"

echo "== the output open in another program: told before any work, exit code 4"
cp "$out_pdf" "$QB_OUT/shown.pdf"
rm -f "$QB_OUT/held" "$QB_OUT/release"
wine "$QB_HOLD_OPEN" "$(w "$QB_OUT/shown.pdf")" "$(w "$QB_OUT/held")" "$(w "$QB_OUT/release")" &
holder=$!
for _ in $(seq 200); do [ -e "$QB_OUT/held" ] && break; sleep 0.1; done
[ -e "$QB_OUT/held" ] || qb_fail "hold_open did not take the file"
expect_run 4 "is open in another program" --force -o "$(w "$QB_OUT/shown.pdf")" "$(w "$pictures")"
grep -qF "shown.pdf" <<<"$err" || qb_fail "the output in use is not named: $err"
! grep -q '^quillbay-cli: picture ' <<<"$err" || qb_fail "pictures were converted before the output was found in use: $err"
cmp -s "$out_pdf" "$QB_OUT/shown.pdf" || qb_fail "the PDF held open was changed"
no_temporary "$QB_OUT"
touch "$QB_OUT/release"
wait "$holder"
expect_run 0 "" --force -o "$(w "$QB_OUT/shown.pdf")" "$(w "$pictures")"
qb_check_pdf "$QB_OUT/shown.pdf" "${files[@]}"
echo "it said: $err"

echo "== the output is one of the pictures, or cannot be written"
expect_run 4 "" --force -o "$(w "$pictures")\\picture-1.jpg" "$(w "$pictures")"
cmp -s "${files[0]}" "$pictures/picture-1.jpg" || qb_fail "a picture named as the output was changed"
expect_run 4 "" -o "$(w "$QB_OUT/no-such-folder")\\out.pdf" "$(w "$pictures")"
echo "it said: $err"

echo "== names beyond ASCII"
unicode=$QB_OUT/"Фото 写真 😀"
mkdir -p "$unicode"
cp "${files[0]}" "$unicode/页 1 é.jpg"
cp "${files[1]}" "$unicode/страница 2.jpg"
expect_run 0 "" -o "$(w "$unicode")\\альбом ✓.pdf" "$(w "$unicode")\\*.jpg"
qb_check_pdf "$unicode/альбом ✓.pdf" "$unicode/страница 2.jpg" "$unicode/页 1 é.jpg"
grep -qF "页 1 é.jpg" <<<"$err" || qb_fail "the progress lines lost the names' characters: $err"

echo "== a path past MAX_PATH"
deep=$QB_OUT/long
while [ "${#deep}" -lt 300 ]; do deep=$deep/$(printf 'folder%.0s' 1 2 3 4 5 6); done
mkdir -p "$deep"
cp "${files[@]}" "$deep/"
expect_run 0 "" -o "$(w "$deep")\\long.pdf" "$(w "$deep")"
qb_check_pdf "$deep/long.pdf" "${files[@]/#$pictures/$deep}"
echo "== Ctrl+C during a run: a sound PDF of the pages done"
# Large progressive pictures, a second or so each: the run is still going when the key comes.
large=$(dirname "$QB_OUT")/large-pictures
mapfile -t large_names < <(qb_make_large_pictures "$large" 12)
large_files=("${large_names[@]/#/$large/}")
stopped_pdf=$QB_OUT/stopped.pdf
rm -f "$stopped_pdf"
# Wine passes Ctrl+C only on a console behind a terminal: script(1) gives it one.
set +e
script -qec "$(printf '%q ' wine "$QB_CTRL_C" "$(w "$QB_OUT/ctrl-c.txt")" "$(w "$QB_CLI")" -o "$(w "$stopped_pdf")" "$(w "$large")\\photo-*.jpg")" \
  /dev/null </dev/null >"$QB_OUT/ctrl-c-console.txt" 2>&1
rc=$?
set -e
err=$(tr -d '\r' <"$QB_OUT/ctrl-c.txt" 2>/dev/null || true)
[ "$rc" = 5 ] || qb_fail "Ctrl+C ended quillbay-cli with $rc, expected 5; it said: $err $(cat "$QB_OUT/ctrl-c-console.txt")"
pages=$(grep -c '^quillbay-cli: picture ' <<<"$err" || true)
[ "$pages" -ge 1 ] && [ "$pages" -lt 12 ] || qb_fail "Ctrl+C: $pages pages were reported done of 12: $err"
qb_check_pdf "$stopped_pdf" "${large_files[@]:0:pages}"
echo "ok: Ctrl+C after $pages of 12 pages; it said: $(tail -n 1 <<<"$err")"

echo "== a folder of every kind: each picture's pages, in its own pixels, the JPEG's bytes unchanged"
kinds=$QB_OUT/kinds
mkdir -p "$kinds"
cp "${files[0]}" "$kinds/a-photo.jpg"
# Three bilevel pages of different sizes in one Group 4 file, as a scanner writes them.
convert -size 120x80 xc:white -fill black -draw 'rectangle 10,10 50,40' \
  -size 64x96 xc:white -fill black -draw 'circle 30,40 30,10' \
  -size 100x30 xc:black -fill white -draw 'rectangle 5,5 60,20' -monochrome -compress Group4 "$kinds/b-scan.tif"
convert -size 33x21 gradient:orange-navy BMP3:"$kinds/c-old.bmp"
convert -size 50x40 -seed 7 plasma:fractal -depth 8 "$kinds/d-screen.png"
# Two frames: only the first becomes a page, and the run says so.
convert -delay 50 -size 24x18 xc:red -size 24x18 xc:blue -loop 0 "$kinds/e-anim.gif"
# A PNG under a JPEG's name is taken as the PNG it is.
convert -size 20x30 gradient:yellow-green -depth 8 "png:$kinds/f-named.jpg"
# Transparency fading across the picture: its alpha goes into the PDF as a soft mask.
convert -size 30x20 gradient:red-blue \( -size 30x20 gradient:white-black \) -alpha off -compose CopyOpacity \
  -composite -depth 8 "PNG32:$kinds/g-alpha.png"
printf 'not for the PDF\n' >"$kinds/readme.txt"
kinds_pdf=$QB_OUT/kinds.pdf
rm -f "$kinds_pdf"
expect_run 0 "" -o "$(w "$kinds_pdf")" "$(w "$kinds")"
report=$(qpdf --check "$kinds_pdf" 2>&1) || qb_fail "qpdf --check fails on the kinds' PDF: $report"
# picture | its frame or page in ImageMagick's reading
expected_pages=(a-photo.jpg b-scan.tif[0] b-scan.tif[1] b-scan.tif[2] c-old.bmp d-screen.png e-anim.gif[0] f-named.jpg
  g-alpha.png)
[ "$(qb_pdf_page_count "$kinds_pdf")" = "${#expected_pages[@]}" ] ||
  qb_fail "the kinds' PDF has $(qb_pdf_page_count "$kinds_pdf") pages, expected ${#expected_pages[@]}"
grep -qxF "quillbay-cli: note: \"$(w "$kinds")\\e-anim.gif\" is animated: only its first frame is a page." <<<"$err" ||
  qb_fail "the animated GIF was not noted: $err"
grep -qxF "quillbay-cli: picture 2 of 7, page 3 of 3: $(w "$kinds")\\b-scan.tif" <<<"$err" ||
  qb_fail "the TIFF's pages were not told as pages of one picture: $err"
dir=$QB_OUT/kinds-pages
rm -rf "$dir"
mkdir -p "$dir"
pdfimages -list "$kinds_pdf" >"$dir/list.txt"
pdfimages -all -f 1 -l 1 "$kinds_pdf" "$dir/first"
cmp -s "$dir/first-000.jpg" "$kinds/a-photo.jpg" || qb_fail "the JPEG's bytes changed on their way into the PDF"
[ "$(awk 'NR > 2 && $1 >= 2 && $1 <= 4 { print $9 }' "$dir/list.txt" | sort -u)" = ccitt ] ||
  qb_fail "the Group 4 pages were not carried as CCITT data: $(cat "$dir/list.txt")"
awk 'NR > 2 && $1 == 9 { print $3 }' "$dir/list.txt" | grep -qx smask ||
  qb_fail "the transparent PNG's page has no soft mask: $(cat "$dir/list.txt")"
page=0
for picture in "${expected_pages[@]}"; do
  page=$((page + 1))
  [ "$page" = 1 ] && continue  # the JPEG's pixels are its decoder's; its bytes are checked above
  [ "$page" = 9 ] && continue  # blended with the white page: its mask is checked above
  # Poppler smooths an image drawn at less than four times its size: the page is rendered at four
  # pixels a picture's pixel, whatever size the page was given, and each one's centre taken.
  read -r width height <<<"$(identify -ping -format '%w %h' "$kinds/$picture")"
  pdftoppm -scale-to-x $((4 * width)) -scale-to-y $((4 * height)) -f "$page" -l "$page" -singlefile -png \
    "$kinds_pdf" "$dir/page-$page"
  convert "$dir/page-$page.png" -define sample:offset=50 -sample "${width}x${height}!" -alpha off -type TrueColor \
    "ppm:$dir/page-$page.ppm"
  convert "$kinds/$picture" -alpha off -type TrueColor "ppm:$dir/picture-$page.ppm"
  differ=$(compare -metric AE "$dir/page-$page.ppm" "$dir/picture-$page.ppm" null: 2>&1) ||
    qb_fail "page $page differs from $picture in $differ pixels"
done
rm -rf "$dir"
echo "ok: ${#expected_pages[@]} pages from 7 pictures"

echo "== on a console, one live progress line"
rm -f "$out_pdf"
script -qec "$(printf '%q ' wine "$QB_CLI" -o "$(w "$out_pdf")" "$(w "$pictures")")" /dev/null </dev/null \
  >"$QB_OUT/console.txt" 2>&1 || qb_fail "quillbay-cli failed on a console: $(cat "$QB_OUT/console.txt")"
qb_check_pdf "$out_pdf" "${files[@]}"
# Wine's console draws through escape sequences, a space as a cursor move: both taken off.
shown=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$QB_OUT/console.txt" | tr -d ' \r')
grep -qa "picture4of4" <<<"$shown" || qb_fail "no progress line on the console: $shown"
! grep -qa "picture1of4:" <<<"$shown" || qb_fail "the console got the plain lines meant for a file: $shown"
echo "ok"
echo "all command-line checks passed"
