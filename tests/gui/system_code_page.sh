#!/usr/bin/env bash
# The program where Windows ignores its manifest's UTF-8 (before Windows 10 version 1903): the same
# program built to run in the code page of such a Windows in Western Europe, 1252. It says at start that names in other scripts need a
# newer Windows; a picture named in Cyrillic, chosen in the Open dialog, is named in a box and left
# out, while a name the code page holds converts.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
QB_EXE=$QB_SYSTEM_CODE_PAGE_EXE
qb_begin
mkdir -p "$QB_OUT/shots"

pictures=$QB_OUT/pictures
mkdir -p "$pictures"
cyrillic="Фото.jpg"
latin="café.jpg"
plain="plain.jpg"
convert -size 90x60 gradient:red-white -quality 90 "$pictures/$cyrillic"
convert -size 60x90 gradient:green-white -quality 90 "$pictures/$latin"
convert -size 70x50 gradient:blue-white -quality 90 "$pictures/$plain"
output=$QB_OUT/out.pdf

qb_start
notice="Only names in this Windows' own script can be added. Others need Windows 10 version 1903 or later."
[ "$(qb_text "$IDC_STATUS")" = "$notice" ] || qb_fail "the status line says \"$(qb_text "$IDC_STATUS")\" at start"
qb_shot_window "$QB_OUT/shots/notice-at-start.png"

# The probe reads texts in UTF-8 and this process answers in 1252: only ASCII names are compared.
qb_add_files_selected "$pictures" "$plain"
qb_wait_window "$QB_BOX_TITLE"
shown=$(qb_box_text)
[[ "$shown" == "These files were not added, because this Windows cannot pass their names to Quillbay:"* ]] ||
  qb_fail "the box for the Cyrillic name says \"$shown\""
[[ "$shown" == *"need Windows 10 version 1903 or later"* ]] || qb_fail "the box does not say what to do: \"$shown\""
qb_shot unusable-names-box >/dev/null
qb_answer_box 1
[ "$(qb_row_count)" = 2 ] || qb_fail "the list has $(qb_row_count) rows, expected café.jpg and plain.jpg"
qb_shot_window "$QB_OUT/shots/latin-names-added.png"

qb_choose_output "$output"
qb_click_control "$IDC_CONVERT"
qb_wait_done_box "$output" 2
qb_answer_box 7
# The rows keep the dialog's order, which the probe cannot read here: the first page tells it.
if pdfinfo -f 1 -l 1 "$output" | grep -q '^Page *1 size: *60 x 90 pts'; then
  qb_check_pdf "$output" "$pictures/$latin" "$pictures/$plain"
else
  qb_check_pdf "$output" "$pictures/$plain" "$pictures/$latin"
fi
qb_close_window
qb_wait_exit 15
qb_log "in the system's code page: the notice at start, the Cyrillic name told and left out, café converted"
