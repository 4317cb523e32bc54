#!/usr/bin/env bash
# Makes the test suites' JPEG fixtures with the host's image tools: make_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

convert -size 96x64 gradient:red-blue -depth 8 colour.ppm
convert -size 96x64 gradient:white-black -colorspace Gray -depth 8 grey.pgm

cjpeg -quality 90 -outfile rgb-baseline.jpg colour.ppm
cjpeg -quality 90 -sample 1x1 -outfile rgb-444.jpg colour.ppm
cjpeg -quality 90 -sample 2x1 -outfile rgb-422.jpg colour.ppm
cjpeg -quality 90 -sample 1x2 -outfile rgb-440.jpg colour.ppm
cjpeg -quality 90 -sample 4x1 -outfile rgb-411.jpg colour.ppm
cjpeg -quality 90 -progressive -outfile rgb-progressive.jpg colour.ppm
cjpeg -quality 90 -restart 1 -outfile rgb-restart.jpg colour.ppm
cjpeg -quality 90 -optimize -outfile rgb-optimized.jpg colour.ppm
cjpeg -quality 90 -grayscale -outfile grey-baseline.jpg grey.pgm
cjpeg -quality 90 -progressive -grayscale -outfile grey-progressive.jpg grey.pgm
cjpeg -quality 90 -arithmetic -outfile rgb-arithmetic.jpg colour.ppm
# 98 scans, near the 100 that jpegtran's scan scripts allow: DC in two steps, AC two coefficients a scan.
{
  echo "0,1,2: 0-0, 0, 1;"
  for c in 0 1 2; do
    for first in $(seq 1 2 63); do echo "$c: $first-$((first < 63 ? first + 1 : 63)), 0, 0;"; done
  done
  echo "0,1,2: 0-0, 1, 0;"
} > scans.txt
jpegtran -scans scans.txt -outfile rgb-98-scans.jpg rgb-baseline.jpg
# Odd sizes exercise partial blocks and the one-eighth scale's rounding.
convert -size 13x7 gradient:green-yellow -depth 8 odd.ppm
cjpeg -outfile rgb-13x7.jpg odd.ppm
cjpeg -sample 4x1 -outfile rgb-13x7-411.jpg odd.ppm
convert -size 1x1 xc:orange -depth 8 one.ppm
cjpeg -outfile rgb-1x1.jpg one.ppm
# ImageMagick writes CMYK with an Adobe marker.
convert colour.ppm -colorspace CMYK -quality 90 cmyk-adobe.jpg
# A JPEG file with a minimal Exif block of one orientation entry put first: with_orientation N IN OUT
with_orientation() {
  {
    printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08'
    printf "\\x00\\x01\\x01\\x12\\x00\\x03\\x00\\x00\\x00\\x01\\x00\\x0$1\\x00\\x00\\x00\\x00\\x00\\x00"
    tail -c +3 "$2"
  } > "$3"
}
# Stored 96 wide and 64 high with an Exif orientation of 6 (shown turned a quarter): the inspection
# reports the stored size.
with_orientation 6 rgb-baseline.jpg exif-rotated.jpg
# A picture no turn or mirroring leaves unchanged, stored with each Exif orientation, beside
# jpegtran's lossless turn of it into the picture as shown: what the page of each must look like.
convert -size 48x32 xc:white -fill red -draw 'rectangle 0,0 23,15' -fill blue -draw 'rectangle 24,0 47,7' \
  -fill green -draw 'rectangle 0,24 7,31' -depth 8 facing.ppm
cjpeg -quality 95 -outfile facing.jpg facing.ppm
shown_by=('' '' '-flip horizontal' '-rotate 180' '-flip vertical' '-transpose' '-rotate 90' '-transverse'
  '-rotate 270')
for orientation in 1 2 3 4 5 6 7 8; do
  with_orientation "$orientation" facing.jpg "facing-exif-$orientation.jpg"
  # shellcheck disable=SC2086
  jpegtran -perfect ${shown_by[$orientation]} -outfile "facing-shown-$orientation.jpg" facing.jpg
done
# A panorama past the 14,400 points a reader takes on a side, and the same stored on its side.
# ImageMagick's policy here refuses sides past 16,000 pixels: the halves, red and blue, are written
# as a PPM directly, a row at a time.
{
  printf '\xff\x00\x00%.0s' $(seq 10000)
  printf '\x00\x00\xff%.0s' $(seq 10000)
} > panorama-row.bin
for _ in $(seq 20); do cat panorama-row.bin; done > panorama-rows.bin
{
  printf 'P6\n20000 400\n255\n'
  for _ in $(seq 20); do cat panorama-rows.bin; done
} > panorama.ppm
cjpeg -quality 60 -outfile panorama.jpg panorama.ppm
with_orientation 6 panorama.jpg panorama-exif-6.jpg
# Other formats under a JPEG name.
convert colour.ppm png-named.jpg.png && mv png-named.jpg.png png-named.jpg
convert colour.ppm bmp-named.jpg.bmp && mv bmp-named.jpg.bmp bmp-named.jpg
printf 'This is not a picture.\n' > text-named.jpg
# Other kinds, under their own names: a TIFF of three pages of different sizes, a BMP.
convert -size 30x20 xc:green -size 25x15 xc:yellow -size 10x40 xc:purple -compress LZW three-pages.tif
convert -size 17x9 xc:orange BMP3:orange.bmp
: > empty.jpg
# Plain colours for the PDF writer's pages.
convert -size 40x30 xc:red -quality 90 red.jpg
convert -size 40x30 xc:gray50 -type Grayscale -quality 90 grey.jpg
convert -size 40x30 xc:red -colorspace CMYK -quality 90 'cmyk red.jpg'
convert -size 20x10 xc:blue -quality 90 blue.jpg
convert -size 800x600 xc:red -quality 75 red-800x600.jpg
# Noise compresses badly: a picture larger than an output stream's buffer.
convert -size 400x300 xc: +noise Random -quality 95 noise-400x300.jpg
# A picture whose inspection takes seconds and holds 183 MiB of coefficients: 64 megapixels,
# progressive. A smooth picture keeps the file small.
python3 - <<'PY'
width = height = 8000
row = bytes(v for x in range(width) for v in (x * 255 // width, 128, 255 - x * 255 // width))
with open("huge.ppm", "wb") as out:
    out.write(b"P6\n%d %d\n255\n" % (width, height))
    out.write(row * height)
PY
cjpeg -quality 90 -progressive -outfile huge-progressive.jpg huge.ppm
rm -f colour.ppm grey.pgm odd.ppm one.ppm scans.txt facing.ppm panorama.ppm panorama-row.bin panorama-rows.bin huge.ppm
touch .made
