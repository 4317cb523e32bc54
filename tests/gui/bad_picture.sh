#!/usr/bin/env bash
# A picture that stops loading after the window looked at it (its early check passed), in the middle
# of the list: the run's own check refuses it, the status line and a box name it and say why, the
# list is kept, and no PDF is written.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

pictures=$QB_OUT/pictures
qb_make_pictures "$pictures" 3 >/dev/null
cp "$pictures/picture-2.jpg" "$pictures/broken.jpg"
names=(picture-1.jpg picture-2.jpg broken.jpg picture-3.jpg)
output=$QB_OUT/before-broken.pdf

qb_start
qb_add_files "$pictures" "${names[@]}"
qb_wait_looked
[ "$(qb_checks | paste -sd,)" = "OK,OK,OK,OK" ] || qb_fail "the checks read $(qb_checks | paste -sd,) before the damage"
printf 'This is not a picture.\n' >"$pictures/broken.jpg"
qb_choose_output "$output"
qb_click_control "$IDC_CONVERT"
broken=$(qb_windows_path "$pictures/broken.jpg")
refused="\"$broken\" is not a picture Quillbay can read (JPEG, PNG, TIFF, GIF or BMP). Remove it from the list, or save it as one of those first. Nothing was written: the output file is as it was."
qb_wait_text "$QB_MAIN_TITLE" "$IDC_STATUS" "$refused" 60
qb_wait_box "$refused"
qb_shot refused >/dev/null
qb_answer_box 1
qb_wait_until_buttons_enabled 15
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 5
qb_shot failed >/dev/null
[ "$(qb_row_count)" = 4 ] || qb_fail "the list has $(qb_row_count) rows after the failure, expected all 4"

[ ! -e "$output" ] || qb_fail "a refused run left an output behind: $output"

qb_close_window
qb_wait_exit 15
