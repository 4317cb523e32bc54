#!/usr/bin/env bash
# Runs every benchmark: the JPEG inspection against a full-size decode, and the whole conversion of a
# 200-photo batch and of 40 of its photos made progressive, beside img2pdf and the read limit, and
# the whole quillbay-cli process on the batch and on the progressive photos,
# and the peak memory of a 20,000-page PDF; then 50 scanned pages as Group 4 TIFF, one file each and
# one multi-page file (bench/measure_scans.sh); then the batch made smaller for e-mail and the scans
# at their recorded resolution (bench/measure_documents.sh); then 100 PNG screenshots and 30 PNG
# photos with alpha, and one 20,000 x 20,000 PNG's peak memory (bench/measure_pngs.sh). Prints
# figures and ratios; fails on errors, and on a PNG batch's PDF more than 2% larger than img2pdf's
# or the large PNG's peak past the memory budget.
#
#   bench/run.sh [RUNS]     RUNS: timed runs of each side of the whole conversion (default 5)
#
# The last lines are for tools:
#   ratio quillbay/img2pdf X, ratio inspection/full-decode X, peak quillbay MiB X,
#   stop and close ms X, close during a blocked read ms X, ratio progressive quillbay/img2pdf X,
#   pages 20000 peak MiB X, ratio cli/img2pdf X, ratio cli-progressive/img2pdf X, ratio
#   thumbnails/scaled-decode X (the window's looks at the batch against a one-eighth decode of it
#   shared over the cores), ui longest stall ms X (the window's slowest answer to a message while
#   2,000 photos are looked at), then the scans' ratio tiff quillbay/img2pdf X, shrink email 200
#   photos ratio time/lossless X size/lossless X, ratio recorded-dpi quillbay/img2pdf X, png
#   20000x20000 peak MiB X, ratio png quillbay/img2pdf X, ratio png-alpha quillbay/img2pdf X, ratio
#   png-alpha look/whole-proof X (the window's early look at the photos with alpha against the
#   engine's whole proof of them, bench/LookBench.cpp)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scripts/setup.sh
build=${QUILLBAY_BUILD:-build/x64}
[ -n "${QUILLBAY_BUILD:-}" ] || scripts/build.sh x64 >/dev/null

# Generated, never committed; kept in the build folder between runs.
batch=build/bench-photos/batch-12mp
large=build/bench-photos/batch-24mp
progressive=build/bench-photos/progressive-12mp
bench/make_batch.sh "$batch" 200 4032 3024
bench/make_batch.sh "$large" 12 6000 4000
bench/make_progressive.sh "$batch" "$progressive" 40
scans=build/bench-scans/a4-group4
bench/make_scans.sh "$scans" 50
pngs=build/bench-pngs
bench/make_pngs.sh "$pngs" 100 30 20000

scripts/with-wine.sh "$build/wineprefix" bench/measure.sh "$build" "$runs" "$batch" "$large" "$progressive"
scripts/with-wine.sh "$build/wineprefix" bench/measure_scans.sh "$build" "$runs" "$scans"
scripts/with-wine.sh "$build/wineprefix" bench/measure_documents.sh "$build" "$runs" "$batch" "$scans"
scripts/with-wine.sh "$build/wineprefix" bench/measure_pngs.sh "$build" "$runs" "$pngs"
