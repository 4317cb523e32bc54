#!/usr/bin/env bash
# A whole conversion as a person does it: a look at the About box, pictures added by typing their
# names into the Open dialog, a row dragged to a new place, the output chosen in the Save dialog,
# Convert, the "OK" box and the list kept for the next run; the PDF holds the pictures in the order the list
# showed. Then a second job in the same window: Sort Files, and the question before the same file is
# replaced.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

pictures=$QB_OUT/pictures
mapfile -t names < <(qb_make_pictures "$pictures" 4)
output=$QB_OUT/pages.pdf

qb_start
qb_shot started >/dev/null
qb_open_about
qb_shot about >/dev/null
qb_click_control 1 "$QB_ABOUT_TITLE"
qb_wait_window_gone "$QB_ABOUT_TITLE"

qb_add_files "$pictures" "${names[@]}"
qb_shot added >/dev/null
expected=""
for name in "${names[@]}"; do expected+="$(qb_windows_path "$pictures/$name")"$'\n'; done
[ "$(qb_rows)" = "${expected%$'\n'}" ] || qb_fail "the list shows $(qb_rows), expected ${expected}"

qb_drag_row 0 2
qb_shot dragged >/dev/null
mapfile -t order < <(qb_rows)
expected_order=(picture-2.jpg picture-3.jpg picture-1.jpg picture-4.jpg)
[ "${#order[@]}" = 4 ] || qb_fail "the list has ${#order[@]} rows after the drag, expected 4"
for i in 0 1 2 3; do
  [ "${order[i]}" = "$(qb_windows_path "$pictures/${expected_order[i]}")" ] ||
    qb_fail "row $i is ${order[i]} after dragging row 0 onto row 2, expected ${expected_order[i]}"
done

qb_choose_output "$output"
qb_shot output-chosen >/dev/null

qb_click_control "$IDC_CONVERT"
qb_wait_done_box "$output" 4
qb_shot ok-box >/dev/null
[[ "$(qb_text "$IDC_STATUS")" == "Done: \"$(qb_windows_path "$output")\", 4 pages, "* ]] ||
  qb_fail "the status says $(qb_text "$IDC_STATUS") after success"
qb_answer_box 7
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
[ "$(qb_row_count)" = 4 ] || qb_fail "the list has $(qb_row_count) rows after the \"OK\" box, expected the 4 kept"
[ "$(qb_text "$IDC_OUTPUT_PATH")" = "$(qb_windows_path "$output")" ] || qb_fail "the output path is gone"
qb_shot converted >/dev/null

qb_check_pdf "$output" "${expected_order[@]/#/$pictures/}"

# A second job in the same window: the kept list taken away with Remove All (no question), new
# pictures put in order by Sort Files, into the same file, which the program offers to replace.
qb_click_control "$IDC_REMOVE_ALL"
[ "$(qb_row_count)" = 0 ] || qb_fail "Remove All leaves $(qb_row_count) rows"
qb_add_files "$pictures" picture-4.jpg picture-1.jpg picture-3.jpg
qb_click_control "$IDC_SORT_FILES"
sorted=(picture-1.jpg picture-3.jpg picture-4.jpg)
expected=""
for name in "${sorted[@]}"; do expected+="$(qb_windows_path "$pictures/$name")"$'\n'; done
[ "$(qb_rows)" = "${expected%$'\n'}" ] || qb_fail "Sort Files gives $(qb_rows)"
qb_shot sorted >/dev/null
qb_click_control "$IDC_CONVERT"
qb_wait_box $'The PDF file already exists.\nDo you want to replace it?'
qb_shot replace-question >/dev/null
qb_answer_box 6
qb_wait_done_box "$output" 3
qb_answer_box 7
qb_check_pdf "$output" "${sorted[@]/#/$pictures/}"

qb_close_window
qb_wait_exit 15
qb_log "converted twice in one window, in the order on screen: $output"
