#!/usr/bin/env bash
# What a document keeps, chosen in the window with the keyboard: the title, author and keywords
# typed in Cyrillic and CJK into Properties with the bookmarks on, pages at the resolution each file
# records, and a PDF made smaller for e-mail, which the line beside Page Options says; the PDF
# carries them as pdfinfo and qpdf read them; the window's next start shows them again.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

QB_PROPERTIES_TITLE="Properties"
pictures=$QB_OUT/pictures
mkdir -p "$pictures"
# A scan that records 300 dpi, and a photo that records none: it takes the resolution typed.
convert -size 600x300 gradient:red-white -density 300 -units PixelsPerInch -quality 90 "$pictures/picture-1.jpg"
convert -size 300x150 gradient:blue-white -quality 90 "$pictures/picture-2.jpg"
output=$QB_OUT/documents.pdf

qb_start "$(qb_windows_path "$pictures/picture-1.jpg")" "$(qb_windows_path "$pictures/picture-2.jpg")"
qb_expect_rows "$pictures" picture-1.jpg picture-2.jpg
qb_choose_output "$output" alt+s

# Puts TEXT into the Properties box ID, which has the keyboard, as qb_enter_file_name does: pasted,
# since xdotool's typing of other scripts loses letters on the way to Wine's windows.
type_property() {
  printf "%s" "$2" | xclip -selection clipboard >/dev/null 2>&1
  xdotool key ctrl+v
  qb_wait_text "$QB_PROPERTIES_TITLE" "$1" "$2" 15
}

xdotool key alt+i
qb_wait_window "$QB_PROPERTIES_TITLE"
# The title box has the keyboard first.
type_property 1120 "Отпуск 2024"
xdotool key alt+a
type_property 1122 "Анна Петрова"
xdotool key alt+k
type_property 1124 "море, 写真"
xdotool key alt+b
qb_shot properties >/dev/null
xdotool key Return
qb_wait_window_gone "$QB_PROPERTIES_TITLE"

xdotool key alt+p
qb_wait_window "Page Options"
xdotool key alt+e
xdotool key Tab
# Ctrl+A does nothing in Wine's edit boxes.
xdotool key End shift+Home BackSpace
xdotool type --delay 40 "100"
# Smaller for e-mail: these pictures are within its 1600 pixels, so they are copied all the same.
xdotool key alt+k
qb_shot page-options >/dev/null
xdotool key Return
qb_wait_window_gone "Page Options"
[ "$(qb_text 1019)" = "Size as each file records, else 100 dpi; smaller for e-mail (1600 px)" ] ||
  qb_fail "the page choice says \"$(qb_text 1019)\""

xdotool key alt+c
qb_wait_done_box "$output" 2
qb_answer_box 7
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
sizes=$(pdfinfo -f 1 -l 2 "$output" | sed -n 's/^Page *[0-9]* size: *\([0-9.]* x [0-9.]*\) pts.*/\1/p')
[ "$sizes" = $'144 x 72\n216 x 108' ] || qb_fail "the pages are not at the recorded and typed resolutions: $sizes"
info=$(pdfinfo -enc UTF-8 "$output")
grep -qxF "Title:           Отпуск 2024" <<<"$info" || qb_fail "the typed title is not the PDF's: $info"
grep -qxF "Author:          Анна Петрова" <<<"$info" || qb_fail "the typed author is not the PDF's: $info"
grep -qxF "Keywords:        море, 写真" <<<"$info" || qb_fail "the typed keywords are not the PDF's: $info"
outline=$(qpdf --json --json-key=outlines "$output" |
  python3 -c 'import sys, json; [print(o["destpageposfrom1"], o["title"]) for o in json.load(sys.stdin)["outlines"]]')
[ "$outline" = $'1 picture-1\n2 picture-2' ] || qb_fail "the bookmarks are not the pictures' names: $outline"
qb_close_window
qb_wait_exit 15

# Remembered: the next start shows the same choices.
qb_start
[ "$(qb_text 1019)" = "Size as each file records, else 100 dpi; smaller for e-mail (1600 px)" ] ||
  qb_fail "the page choice is not remembered: \"$(qb_text 1019)\""
xdotool key alt+i
qb_wait_window "$QB_PROPERTIES_TITLE"
[ "$(qb_probe text "$QB_PROPERTIES_TITLE" 1122)" = "Анна Петрова" ] ||
  qb_fail "the author is not remembered: $(qb_probe text "$QB_PROPERTIES_TITLE" 1122)"
qb_shot properties-remembered >/dev/null
xdotool key Escape
qb_wait_window_gone "$QB_PROPERTIES_TITLE"
qb_close_window
qb_wait_exit 15
qb_log "the document's properties typed in the window reached the PDF: $output"
