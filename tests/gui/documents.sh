#!/usr/bin/env bash
# What a document keeps, chosen in the window with the keyboard: the title, author and keywords
# typed in Cyrillic and CJK into Properties with the bookmarks on; the PDF carries them as pdfinfo
# and qpdf read them; the window's next start shows them again.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

QB_PROPERTIES_TITLE="Properties"
pictures=$QB_OUT/pictures
qb_make_pictures "$pictures" 2 >/dev/null
output=$QB_OUT/documents.pdf

qb_start "$(qb_windows_path "$pictures/picture-1.jpg")" "$(qb_windows_path "$pictures/picture-2.jpg")"
qb_expect_rows "$pictures" picture-1.jpg picture-2.jpg
qb_choose_output "$output" alt+s

xdotool key alt+i
qb_wait_window "$QB_PROPERTIES_TITLE"
# The title box has the keyboard first.
xdotool type --delay 50 "Отпуск 2024"
xdotool key alt+a
xdotool type --delay 50 "Анна Петрова"
xdotool key alt+k
xdotool type --delay 50 "море, 写真"
xdotool key alt+b
qb_shot properties >/dev/null
xdotool key Return
qb_wait_window_gone "$QB_PROPERTIES_TITLE"

xdotool key alt+c
qb_wait_done_box "$output" 2
qb_answer_box 7
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
qb_check_pdf "$output" "$pictures/picture-1.jpg" "$pictures/picture-2.jpg"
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
