#!/usr/bin/env bash
# Stop during a conversion of many large pictures: the button turns back to "Convert" at once, the
# run ends after its page, the status says "Stop", no "OK" box comes, the list keeps every row, and
# the PDF is sound with the pages done, in list order.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

count=30
output=$QB_OUT/stopped.pdf

qb_start_long_conversion "$output" "$count"
qb_click_control "$IDC_CONVERT"
qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 5
qb_shot stopping >/dev/null
qb_wait_text "$QB_MAIN_TITLE" "$IDC_STATUS" "Stop" 60
qb_wait_until_buttons_enabled 15
qb_shot stopped >/dev/null
qb_expect_no_box
[ "$(qb_row_count)" = "$count" ] ||
  qb_fail "the list has $(qb_row_count) rows after the stop, expected all $count"

pages=$(qb_pdf_page_count "$output")
[ -n "$pages" ] && [ "$pages" -ge 2 ] && [ "$pages" -lt "$count" ] ||
  qb_fail "the stopped PDF has ${pages:-no} pages, expected some of the $count"
qb_check_pdf "$output" "${QB_LARGE_FILES[@]:0:pages}"
qb_log "stopped after $pages of $count pages"

qb_close_window
qb_wait_exit 15
