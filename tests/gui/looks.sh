#!/usr/bin/env bash
# How the window looks in each of its states, at 96, 120 and 144 dots per inch: idle with pictures
# and a broken one marked, the box naming it before the run, busy, and done. Every control lies inside the window in each, and
# a screenshot of each is kept in QB_OUT/shots for a person to look at.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin
mkdir -p "$QB_OUT/shots"
# The prefix is shared with the other checks: they find it at 96 again.
trap 'qb_stop_program; qb_set_dpi 96' EXIT

pictures=$QB_OUT/pictures
qb_make_pictures "$pictures" 3 >/dev/null
printf 'This is not a picture.\n' >"$pictures/broken.jpg"
large=$(dirname "$QB_OUT")/large-pictures
# Enough large pictures that the run is still busy when it is photographed.
mapfile -t large_names < <(qb_make_large_pictures "$large" 40)
given=("$pictures/picture-1.jpg" "$pictures/picture-2.jpg" "${large_names[@]/#/$large/}" "$pictures/broken.jpg"
  "$pictures/picture-3.jpg")
args=()
for path in "${given[@]}"; do args+=("$(qb_windows_path "$path")"); done

for dpi in 96 120 144; do
  qb_set_dpi "$dpi"
  output=$QB_OUT/looks-$dpi.pdf
  qb_start "${args[@]}"
  qb_expect_rows "" "${given[@]#/}"
  qb_expect_controls_inside
  # The broken picture is marked once the window has looked at it.
  qb_wait_looked 240
  qb_shot_window "$QB_OUT/shots/$dpi-idle.png"

  # Convert names it first, before any work; the others are converted without it.
  qb_choose_output "$output" alt+s
  xdotool key alt+c
  qb_wait_window "$QB_BOX_TITLE" 30
  texts=$(qb_box_texts)
  grep -qx "broken.jpg: Not a picture" <<<"$texts" || qb_fail "the box before the run says: $texts"
  qb_shot "$dpi-marked-box" >/dev/null
  qb_answer_box "$QB_CONVERT_OTHERS"
  qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "S&top" 15
  qb_wait_progress 1 60
  qb_shot_window "$QB_OUT/shots/$dpi-busy.png"
  qb_expect_controls_inside

  qb_wait_done_box "$output" $((${#given[@]} - 1))
  qb_shot "$dpi-done-box" >/dev/null
  qb_answer_box 7
  qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
  qb_expect_controls_inside
  qb_shot_window "$QB_OUT/shots/$dpi-done.png"
  [ "$(qb_row_count)" = ${#given[@]} ] || qb_fail "the list has $(qb_row_count) rows after the run, expected all ${#given[@]}"
  qb_check_pdf "$output" "${given[@]:0:${#given[@]}-2}" "${given[-1]}"

  qb_close_window
  qb_wait_exit 15
done
qb_log "the window's states at 96, 120 and 144 dots per inch: $QB_OUT/shots"
