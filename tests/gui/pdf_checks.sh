# Checks a PDF that quillbay.exe wrote, with the host's qpdf and poppler tools. Part of driver.sh,
# whose qb_fail reports a failure.

qb_pdf_page_count() {
  pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'
}

# The PDF is sound and holds exactly the given JPEG files as its pages, in this order: one page per
# file, each page the picture's size in points, each image stream the file's bytes unchanged. A file
# given as "turned:FILE" was turned a quarter by the user: its page has the sides the other way round.
qb_check_pdf() {
  local pdf=$1; shift
  local pages=$# report dir page=0 file expected stream sizes
  [ -s "$pdf" ] || qb_fail "no PDF at $pdf"
  report=$(qpdf --check "$pdf" 2>&1) || qb_fail "qpdf --check fails on $pdf: $report"
  [ "$(qb_pdf_page_count "$pdf")" = "$pages" ] ||
    qb_fail "$pdf has $(qb_pdf_page_count "$pdf") pages, expected $pages"
  [ "$pages" -gt 0 ] || return 0

  # Kept when a check fails, for a look.
  dir=$QB_OUT/pdf-images
  rm -rf "$dir"
  mkdir -p "$dir"
  pdfimages -all "$pdf" "$dir/image" || qb_fail "pdfimages cannot read $pdf"
  mapfile -t sizes < <(pdfinfo -f 1 -l "$pages" "$pdf" | sed -n 's/^Page *[0-9]* size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 x \2/p')
  for file in "$@"; do
    page=$((page + 1))
    local format='%w x %h'
    if [[ $file == turned:* ]]; then file=${file#turned:}; format='%h x %w'; fi
    expected=$(identify -ping -format "$format" "$file")
    [ "${sizes[page - 1]:-}" = "$expected" ] ||
      qb_fail "page $page of $pdf is ${sizes[page - 1]:-missing}, expected $expected like $file"
    stream=$(printf '%s/image-%03d.jpg' "$dir" $((page - 1)))
    cmp -s "$stream" "$file" || qb_fail "the image of page $page of $pdf differs from $file"
  done
  rm -rf "$dir"
}
