#!/usr/bin/env bash
# Stop during a conversion of many large pictures: the button turns back to "Convert" at once, the
# run ends, the status says how many pages the PDF holds, no "OK" box comes, the list keeps every
# row, and the PDF is sound with those pages, in list order.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

count=30
output=$QB_OUT/stopped.pdf

qb_start_long_conversion "$output" "$count"
qb_click_control "$IDC_CONVERT"
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 5
qb_shot stopping >/dev/null
qb_wait_until_buttons_enabled 60
status=$(qb_text "$IDC_STATUS")
# The output as the window shows it in its own box.
stopped_as_shown="\"$(qb_text "$IDC_OUTPUT_PATH")\""
[[ $status == "Stopped. $stopped_as_shown holds the first "*" pages ("*" of $count pictures)." ]] ||
  qb_fail "the status after the stop reads \"$status\""
qb_shot stopped >/dev/null
qb_expect_no_box
[ "$(qb_row_count)" = "$count" ] ||
  qb_fail "the list has $(qb_row_count) rows after the stop, expected all $count"

pages=$(qb_pdf_page_count "$output")
[ -n "$pages" ] && [ "$pages" -ge 2 ] && [ "$pages" -lt "$count" ] ||
  qb_fail "the stopped PDF has ${pages:-no} pages, expected some of the $count"
[ "$status" = "Stopped. $stopped_as_shown holds the first $pages pages ($pages of $count pictures)." ] ||
  qb_fail "the status reads \"$status\" for a PDF of $pages pages"
qb_check_pdf "$output" "${QB_LARGE_FILES[@]:0:pages}"
qb_log "stopped after $pages of $count pages"

qb_close_window
qb_wait_exit 15
