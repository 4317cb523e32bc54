#!/usr/bin/env bash
# Names in every script, end to end: pictures whose names are Cyrillic, Greek, Arabic, Japanese, an
# emoji, combining accents, a full-width question mark and an accented Latin name are added through
# the Open dialog, some typed and some selected in its view; the list and the status line show the
# names; the PDF, itself under a non-Latin name, holds every picture unchanged in the list's order.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin
mkdir -p "$QB_OUT/shots"

typed_names=(
  "Фото 1.jpg"
  "Φωτογραφία.jpg"
  "صورة.jpg"
  "写真 ３.jpg"
)
# Selected in the view, so the dialog hands these back itself. '?' is not allowed in a Windows name:
# the full-width one is.
selected_names=(
  "📷 camera.jpg"
  "e$(printf '\xcc\x81')te combining.jpg"
  "why？.jpg"
  "café.jpg"
)
typed=$QB_OUT/typed
selected=$QB_OUT/selected-データ
mkdir -p "$typed" "$selected"
i=0
for name in "${typed_names[@]}" "${selected_names[@]}"; do
  folder=$typed
  [ "$i" -ge "${#typed_names[@]}" ] && folder=$selected
  convert -size $((100 + 10 * i))x$((70 + 6 * i)) "gradient:blue-white" -quality 90 "$folder/$name"
  i=$((i + 1))
done
output="$QB_OUT/Альбом 写真.pdf"

qb_start
qb_add_files "$typed" "${typed_names[@]}"
qb_expect_rows "$typed" "${typed_names[@]}"
qb_add_files_selected "$selected" "${selected_names[0]}"
# The view's order is the dialog's own; the list keeps what the dialog answered, in that order.
mapfile -t rows < <(qb_rows)
[ "${#rows[@]}" = 8 ] || qb_fail "the list has ${#rows[@]} rows after both additions, expected 8: ${rows[*]}"
for name in "${selected_names[@]}"; do
  printf '%s\n' "${rows[@]:4}" | grep -qxF "$(qb_windows_path "$selected/$name")" ||
    qb_fail "$name, selected in the Open dialog, is not in the list: ${rows[*]:4}"
done
qb_click_control "$IDC_SORT_FILES"
qb_shot_window "$QB_OUT/shots/names-in-the-list.png"

qb_choose_output "$output"
mapfile -t rows < <(qb_rows)
pictures=()
for row in "${rows[@]}"; do
  path=${row#Z:}
  pictures+=("${path//\\//}")
done

qb_click_control "$IDC_CONVERT"
qb_wait_done_box "$output" 8
qb_shot names-done-box >/dev/null
qb_answer_box 7
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 10
[[ "$(qb_text "$IDC_STATUS")" == "Done: \"$(qb_windows_path "$output")\", 8 pages, "* ]] ||
  qb_fail "the status says $(qb_text "$IDC_STATUS") after success"
qb_shot_window "$QB_OUT/shots/names-done-status.png"
qb_check_pdf "$output" "${pictures[@]}"

qb_close_window
qb_wait_exit 15
qb_log "eight pictures named in seven scripts converted in the list's order: $output"
