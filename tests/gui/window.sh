#!/usr/bin/env bash
# The window people expect, end to end: photos and a broken file given to the program, the broken one
# marked once looked at, Convert the Others, a photo turned, a photo dragged to its place among the
# thumbnails, a removal taken back, two photos dropped from another process where they belong, and a
# second PDF from the same list without adding anything again; the pages' order and turns checked
# with qpdf and poppler. The Details and Pictures views
# are photographed at 96 and 144 dots per inch.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin
mkdir -p "$QB_OUT/shots"
# The prefix is shared with the other checks: they find it at 96 again.
trap 'qb_stop_program; qb_set_dpi 96' EXIT

pictures=$QB_OUT/pictures
# Photo-like pictures (plasma with grain), three of them turned by jpegtran: landscape and portrait.
"$(dirname "$0")/../../bench/make_batch.sh" "$pictures" 6 640 480 >/dev/null 2>&1
printf 'This is not a picture.\n' >"$pictures/broken.jpg"
more=$QB_OUT/more
"$(dirname "$0")/../../bench/make_batch.sh" "$more" 2 480 640 >/dev/null 2>&1
given=(photo-000.jpg photo-001.jpg broken.jpg photo-002.jpg photo-003.jpg photo-004.jpg photo-005.jpg)
args=()
for name in "${given[@]}"; do args+=("$(qb_windows_path "$pictures/$name")"); done
output=$QB_OUT/album.pdf

checks_read() { qb_checks | paste -sd,; }
names_in_order() { local row; while read -r row; do printf '%s\n' "${row##*\\}"; done < <(qb_rows); }

# Both views of the window as given, at one resolution: the broken picture marked in each.
photograph_views() {
  local dpi=$1
  qb_wait_looked 60
  [ "$(checks_read)" = "OK,OK,Not a picture,OK,OK,OK,OK" ] || qb_fail "the checks read $(checks_read)"
  qb_expect_controls_inside
  qb_shot_window "$QB_OUT/shots/$dpi-details.png"
  xdotool key ctrl+shift+2
  qb_wait_icon_view
  qb_expect_controls_inside
  qb_shot_window "$QB_OUT/shots/$dpi-pictures.png"
}

# Drags the thumbnail FROM with the mouse and drops it on the right half of the thumbnail TO: it
# lands after that one.
qb_drag_thumbnail() {
  local from=$1 to=$2 x y w h tx ty tw th step
  read -r x y w h < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" "$from") || true
  read -r tx ty tw th < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" "$to") || true
  [ -n "${h:-}" ] && [ -n "${th:-}" ] || qb_fail "thumbnails $from and $to not found in the list"
  x=$((x + w / 2)); y=$((y + h / 3)); tx=$((tx + tw * 7 / 8)); ty=$((ty + th / 3))
  qb_click_at "$x" "$y"
  sleep 0.6
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    qb_move_to $((x + (tx - x) * step / 10)) $((y + (ty - y) * step / 10))
    sleep 0.05
  done
  qb_shot dragging-thumbnail >/dev/null
  xdotool mouseup 1
}

qb_set_dpi 96
qb_start "${args[@]}"
photograph_views 96

# Convert: the broken picture is named before any work; the others become the PDF.
qb_choose_output "$output" alt+s
qb_click_control "$IDC_CONVERT"
qb_wait_window "$QB_BOX_TITLE" 15
texts=$(qb_box_texts)
grep -qx "broken.jpg: Not a picture" <<<"$texts" || qb_fail "the box before the run says: $texts"
qb_shot marked-box >/dev/null
qb_answer_box "$QB_CONVERT_OTHERS"
qb_wait_done_box "$output" 6
qb_answer_box 7
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
[ "$(qb_row_count)" = 7 ] || qb_fail "the list has $(qb_row_count) rows after the run, expected all 7"
first=(photo-000.jpg photo-001.jpg photo-002.jpg photo-003.jpg photo-004.jpg photo-005.jpg)
qb_check_pdf "$output" "${first[@]/#/$pictures/}"

# Turn photo-001 right with its button.
read -r x y w h < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 1)
qb_click_at $((x + w / 2)) $((y + h / 3))
qb_click_control "$IDC_ROTATE_RIGHT"
[ "$(qb_probe cells "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 3 | sed -n 2p)" = "Right" ] ||
  qb_fail "the turn column reads $(qb_probe cells "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 3 | paste -sd,)"
qb_shot turned >/dev/null

# Drag photo-000 to after photo-003.
qb_drag_thumbnail 0 4
expected="photo-001.jpg broken.jpg photo-002.jpg photo-003.jpg photo-000.jpg photo-004.jpg photo-005.jpg"
[ "$(names_in_order | paste -sd' ')" = "$expected" ] || qb_fail "after the drag the list reads $(names_in_order | paste -sd' ')"
qb_shot dragged >/dev/null

# Remove photo-004 by mistake, and take it back.
read -r x y w h < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 5)
qb_click_at $((x + w / 2)) $((y + h / 3))
qb_click_control "$IDC_REMOVE"
[ "$(qb_row_count)" = 6 ] || qb_fail "Remove left $(qb_row_count) rows"
xdotool key ctrl+z
deadline=$((SECONDS + 10))
until [ "$(names_in_order | paste -sd' ')" = "$expected" ]; do
  [ "$SECONDS" -lt "$deadline" ] || qb_fail "Ctrl+Z did not bring the removed photo back: $(names_in_order | paste -sd' ')"
  sleep 0.2
done
qb_shot undone >/dev/null

# Two more photos dropped from another process as Explorer drops them, before photo-003: the mark
# shows there while they hover, and they land there.
for n in 0 1; do cp "$more/photo-00$n.jpg" "$pictures/late-00$n.jpg"; done
read -r x y w h < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 3)
wine "$QB_DRAG_FILES" $((x + w / 8)) $((y + h / 3)) 2000 "$(qb_windows_path "$pictures/late-000.jpg")" \
  "$(qb_windows_path "$pictures/late-001.jpg")" </dev/null >"$QB_OUT/drag-effect.txt" 2>"$QB_OUT/drag-errors.txt" &
dragger=$!
sleep 1.5
qb_shot dropping-files >/dev/null
wait "$dragger" || qb_fail "the drag from another process failed: $(cat "$QB_OUT/drag-errors.txt")"
[ "$(tr -d '\r' <"$QB_OUT/drag-effect.txt")" = copy ] ||
  qb_fail "the window told the dragging program '$(tr -d '\r' <"$QB_OUT/drag-effect.txt")', not copy"
expected="photo-001.jpg broken.jpg photo-002.jpg late-000.jpg late-001.jpg photo-003.jpg photo-000.jpg photo-004.jpg photo-005.jpg"
deadline=$((SECONDS + 10))
until [ "$(names_in_order | paste -sd' ')" = "$expected" ]; do
  [ "$SECONDS" -lt "$deadline" ] || qb_fail "after the drop the list reads $(names_in_order | paste -sd' ')"
  sleep 0.2
done
[ -f "$pictures/late-000.jpg" ] && [ -f "$pictures/late-001.jpg" ] || qb_fail "the dropped files are gone from their folder"
qb_shot dropped >/dev/null

# The second PDF, from the same list: the broken one named again, the old PDF replaced.
qb_click_control "$IDC_CONVERT"
qb_wait_window "$QB_BOX_TITLE" 15
qb_answer_box "$QB_CONVERT_OTHERS"
qb_wait_box $'The PDF file already exists.\nDo you want to replace it?'
qb_answer_box 6
qb_wait_done_box "$output" 8
qb_answer_box 7
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
qb_check_pdf "$output" "turned:$pictures/photo-001.jpg" "$pictures/photo-002.jpg" "$pictures/late-000.jpg" \
  "$pictures/late-001.jpg" "$pictures/photo-003.jpg" "$pictures/photo-000.jpg" "$pictures/photo-004.jpg" \
  "$pictures/photo-005.jpg"
# The turned page shows the photo turned right, as poppler draws it.
pdftoppm -f 1 -l 1 -r 72 -png "$output" "$QB_OUT/page"
convert "$pictures/photo-001.jpg" -rotate 90 "$QB_OUT/photo-001-right.png"
difference=$(compare -metric RMSE "$QB_OUT/page-1.png" "$QB_OUT/photo-001-right.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
awk -v d="$difference" 'BEGIN { exit !(d < 0.05) }' ||
  qb_fail "page 1 does not show photo-001 turned right (difference $difference)"
qb_close_window
qb_wait_exit 15

# The same window at 144 dots per inch.
qb_set_dpi 144
qb_start "${args[@]}"
xdotool key ctrl+shift+6
photograph_views 144
qb_close_window
qb_wait_exit 15
qb_log "marked, converted the others, turned, dragged, undone, dropped and converted again: $output; views in $QB_OUT/shots"
