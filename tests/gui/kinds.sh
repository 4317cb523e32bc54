#!/usr/bin/env bash
# Pictures of every kind, as a person adds them: the Open dialog's pictures filter shows the JPEG,
# the TIFF of two pages, the BMP, the PNGs and the animated GIF of a folder but not its text file;
# each shows its thumbnail in the Pictures view (photographed, to be looked at); Convert makes a page
# of each picture's every page, and the success box tells that only the GIF's first frame was used.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

pictures=$QB_OUT/pictures
mkdir -p "$pictures"
qb_make_pictures "$pictures" 1 >/dev/null
convert -size 160x100 xc:white -fill black -draw 'rectangle 20,20 90,70' \
  -size 90x140 xc:white -fill black -draw 'rectangle 10,40 70,120' -monochrome -compress Group4 "$pictures/scan.tif"
convert -size 60x40 gradient:orange-navy BMP3:"$pictures/old.bmp"
convert -size 80x50 gradient:yellow-green -depth 8 "$pictures/screen.png"
convert -size 70x50 xc:none -fill red -draw 'circle 35,25 35,6' PNG32:"$pictures/logo.png"
convert -delay 50 -size 48x36 xc:red -size 48x36 xc:blue -loop 0 "$pictures/anim.gif"
printf 'not a picture\n' >"$pictures/notes.txt"
output=$QB_OUT/kinds.pdf

qb_start
qb_add_files_selected "$pictures" anim.gif
qb_shot added >/dev/null
mapfile -t rows < <(qb_rows)
expected=(anim.gif logo.png old.bmp picture-1.jpg scan.tif screen.png)
[ "${#rows[@]}" = "${#expected[@]}" ] || qb_fail "the list has ${#rows[@]} rows (${rows[*]}), expected ${expected[*]}"
for i in "${!expected[@]}"; do
  [ "${rows[i]}" = "$(qb_windows_path "$pictures/${expected[i]}")" ] ||
    qb_fail "row $i is ${rows[i]}, expected ${expected[i]}"
done

qb_wait_looked 60
[ "$(qb_checks | paste -sd,)" = "OK,OK,OK,OK,OK,OK" ] || qb_fail "the checks read $(qb_checks | paste -sd,)"
xdotool key ctrl+shift+2
qb_wait_icon_view
mkdir -p "$QB_OUT/shots"
qb_shot_window "$QB_OUT/shots/kinds-pictures.png"

qb_choose_output "$output"
qb_click_control "$IDC_CONVERT"
qb_wait_window "$QB_BOX_TITLE" 120
shown=$(qb_box_text)
note="\"$(qb_windows_path "$pictures/anim.gif")\" is animated: only its first frame is a page."
[[ "$shown" == "Done: \"$(qb_windows_path "$output")\", 7 pages, "*$'.\n\n'"$note"$'\n\nDo you want to open the PDF now?' ]] ||
  qb_fail "the success box says \"$shown\""
qb_shot done-with-note >/dev/null
qb_answer_box 7
qb_wait_until_buttons_enabled 15

[ "$(qb_pdf_page_count "$output")" = 7 ] || qb_fail "the PDF has $(qb_pdf_page_count "$output") pages, expected 7"
qpdf --check "$output" >/dev/null 2>&1 || qb_fail "qpdf --check fails on $output"
sizes=$(pdfinfo -f 1 -l 7 "$output" | sed -n 's/^Page *[0-9]* size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1x\2/p' | tr '\n' ' ')
[ "$sizes" = "48x36 70x50 60x40 $(identify -ping -format '%wx%h' "$pictures/picture-1.jpg") 160x100 90x140 80x50 " ] ||
  qb_fail "the pages are $sizes"

qb_close_window
qb_wait_exit 15
