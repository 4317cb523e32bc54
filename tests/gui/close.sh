#!/usr/bin/env bash
# Closing the window during a conversion of many large pictures: the program ends within the
# worker's grace period, and the PDF is sound with the pages done before the close, in list order.
set -euo pipefail
here=$(dirname "$0")
source "$here/driver.sh"
source "$here/pdf_checks.sh"
qb_begin

# Shared by the checks that need a long run: made once per build folder.
pictures=$(dirname "$QB_OUT")/large-pictures
count=30
mapfile -t names < <(qb_make_large_pictures "$pictures" "$count")
files=("${names[@]/#/$pictures/}")
output=$QB_OUT/closed.pdf

qb_start
qb_add_files "$pictures" "${names[@]}"
qb_choose_output "$output"
qb_click_control "$IDC_CONVERT"
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "Stop" 15
qb_wait_progress 1 120
qb_shot converting >/dev/null
qb_close_window
# The worker has 101 pauses of 50 ms to end its page; Wine then needs a moment to end the process.
qb_wait_exit 10
qb_shot closed >/dev/null

pages=$(qb_pdf_page_count "$output")
[ -n "$pages" ] && [ "$pages" -ge 2 ] && [ "$pages" -lt "$count" ] ||
  qb_fail "the PDF left by the close has ${pages:-no} pages, expected some of the $count"
qb_check_pdf "$output" "${files[@]:0:pages}"
qb_log "the close ended the program with $pages of $count pages written"
