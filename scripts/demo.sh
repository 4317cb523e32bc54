#!/usr/bin/env bash
# Converts a few sample pictures through the real window, as a person would, on the display that
# scripts/with-wine.sh gives; prints where the PDF and the screenshots are. Called by scripts/run.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QB_EXE=$root/build/x64/app/quillbay.exe QB_PROBE=$root/build/x64/tests/gui/gui_probe.exe
export QB_OUT=$root/build/x64/demo
source "$root/tests/gui/driver.sh"
qb_begin

# Photo-like pictures, landscape and portrait, as the benchmark makes them, in a folder such as a
# person keeps them in (drive C of the prefix), so that the screenshots show a path like theirs.
documents=$WINEPREFIX/drive_c/users/Anna/Documents
pictures=$documents/Holiday
rm -rf "$pictures" "$documents/Holiday.pdf"
mkdir -p "$pictures"
"$root/bench/make_batch.sh" "$QB_OUT/batch" 8 640 480 >/dev/null 2>&1
names=()
number=2041
for path in "$QB_OUT/batch"/photo-*.jpg; do
  names+=("IMG_$number.JPG")
  cp "$path" "$pictures/IMG_$number.JPG"
  number=$((number + 1))
done
output=$documents/Holiday.pdf

qb_start
qb_add_files "$pictures" "${names[@]}"
qb_choose_output "$output"
# The Pictures view, once every thumbnail is in (docs/main-window.png is this shot).
xdotool key ctrl+shift+2
qb_wait_looked 60
sleep 1
window_shot=$QB_OUT/main-window.png
qb_shot_window "$window_shot"
qb_click_control "$IDC_CONVERT"
qb_wait_done_box "$output" ${#names[@]} 120
status=$(qb_text "$IDC_STATUS")
screen_shot=$(qb_shot converted)
qb_answer_box 7  # No: the demo does not open the PDF
qb_close_window
qb_wait_exit 15
qb_check_pdf "$output" "${names[@]/#/$pictures/}"

echo "Quillbay says: $status"
echo "PDF (${#names[@]} pages):     $output"
echo "Screenshot of the window:    $window_shot"
echo "Screenshot at the end:       $screen_shot"
