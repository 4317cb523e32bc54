#!/usr/bin/env bash
# The window as a user sees it in each of its states (idle, busy, a refused picture, done), at 96
# and at 144 dots per inch: a screenshot of each is kept to be looked at, and every control must
# show whole inside the window.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin
trap 'qb_set_dpi 96; qb_stop_program' EXIT

pictures=$QB_OUT/pictures
mapfile -t names < <(qb_make_pictures "$pictures" 3)
printf 'This is not a picture.\n' >"$pictures/broken.jpg"

for dpi in 96 144; do
  qb_set_dpi "$dpi"

  qb_start
  qb_expect_controls_inside
  qb_shot_window "$QB_OUT/idle-$dpi.png"
  qb_close_window
  qb_wait_exit 15

  qb_start_long_conversion "$QB_OUT/busy-$dpi.pdf" 30
  qb_shot_window "$QB_OUT/busy-$dpi.png"
  qb_click_control "$IDC_CONVERT"
  qb_wait_until_buttons_enabled 60
  qb_close_window
  qb_wait_exit 15

  qb_start "$(qb_windows_path "$pictures/${names[0]}")" "$(qb_windows_path "$pictures/broken.jpg")" \
    "$(qb_windows_path "$pictures/${names[1]}")"
  qb_choose_output "$QB_OUT/refused-$dpi.pdf"
  qb_click_control "$IDC_CONVERT"
  qb_wait_refused
  qb_shot_window "$QB_OUT/refused-$dpi.png"
  qb_close_refused

  qb_expect_rows "$pictures" "${names[0]}" "${names[1]}"
  qb_click_control "$IDC_CONVERT"
  qb_wait_window "$QB_BOX_TITLE" 120
  qb_shot_window "$QB_OUT/done-$dpi.png"
  qb_decline_box
  qb_close_window
  qb_wait_exit 15
done
qb_log "screenshots of every state at 96 and 144 dpi: $QB_OUT/{idle,busy,refused,done}-{96,144}.png"
