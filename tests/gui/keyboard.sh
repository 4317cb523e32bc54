#!/usr/bin/env bash
# A session with the keyboard alone: the program started with pictures on its command line, sorted
# with Alt+O, a row removed with Delete and another moved with Ctrl+Up, the output chosen with Alt+S,
# Convert with Alt+C, the offer to open the PDF declined; the PDF holds the pages in the order the list showed.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

pictures=$QB_OUT/pictures
qb_make_pictures "$pictures" 5 >/dev/null
output=$QB_OUT/keyboard.pdf

given=(picture-3.jpg picture-1.jpg picture-5.jpg picture-2.jpg picture-4.jpg)
args=()
for name in "${given[@]}"; do args+=("$(qb_windows_path "$pictures/$name")"); done
qb_start "${args[@]}"
qb_shot started >/dev/null
qb_expect_rows "$pictures" "${given[@]}"

xdotool key alt+o
qb_expect_rows "$pictures" picture-1.jpg picture-2.jpg picture-3.jpg picture-4.jpg picture-5.jpg
qb_shot sorted >/dev/null

# From Sort Files, Tab passes Delete All and Save to PDF and lands on the list; Home selects its
# first row and Down the second.
xdotool key Tab Tab Tab
xdotool key Home Down
xdotool key Delete
qb_expect_rows "$pictures" picture-1.jpg picture-3.jpg picture-4.jpg picture-5.jpg
xdotool key Down
xdotool key ctrl+Up
expected=(picture-1.jpg picture-4.jpg picture-3.jpg picture-5.jpg)
qb_expect_rows "$pictures" "${expected[@]}"
qb_shot edited >/dev/null

qb_choose_output "$output" alt+s
qb_shot output-chosen >/dev/null

xdotool key alt+c
qb_wait_done_box "$output" 4
qb_shot done-box >/dev/null
# No: the offer to open the PDF is declined.
xdotool key n
qb_wait_window_gone "$QB_BOX_TITLE"
qb_shot converted >/dev/null
qb_check_pdf "$output" "${expected[@]/#/$pictures/}"

xdotool key alt+F4
qb_wait_exit 15
qb_log "converted with the keyboard alone, in the order on screen: $output"
