#!/usr/bin/env bash
# Closing the window during a conversion of many large pictures: the program ends, and the PDF is
# sound with the pages done before the close, in list order, with no temporary file beside it.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
qb_begin

count=150
output=$QB_OUT/closed.pdf

qb_start_long_conversion "$output" "$count"
qb_shot converting >/dev/null
qb_close_window
# The run stops at once; Wine then needs a moment to end the process.
qb_wait_exit 10
qb_shot closed >/dev/null

pages=$(qb_pdf_page_count "$output")
[ -n "$pages" ] && [ "$pages" -ge 2 ] && [ "$pages" -lt "$count" ] ||
  qb_fail "the PDF left by the close has ${pages:-no} pages, expected some of the $count"
qb_check_pdf "$output" "${QB_LARGE_FILES[@]:0:pages}"
leftover=$(find "$(dirname "$output")" -maxdepth 1 -name '~quillbay-*.tmp')
[ -z "$leftover" ] || qb_fail "the close left a temporary file: $leftover"
qb_log "the close ended the program with $pages of $count pages written"
