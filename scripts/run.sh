#!/usr/bin/env bash
# Builds Quillbay and starts it on your display, under Wine. Without a display it shows what the
# program does instead: on a virtual screen it converts a few sample pictures through the real window
# and prints where the PDF and a screenshot are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# Only the two programs are built: the test suites take many minutes more.
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  scripts/build.sh x64 --target quillbay --target quillbay-cli
  # A prefix of its own, so that your own Wine setup stays as it is.
  export WINEPREFIX=$PWD/build/x64/run-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.quillbay-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.quillbay-ready"
  fi
  scripts/wine-fonts.sh "$WINEPREFIX"
  exec wine build/x64/app/quillbay.exe
fi

echo "No display: converting sample pictures on a virtual screen instead."
scripts/build.sh x64 --target quillbay --target quillbay-cli --target gui_probe
exec scripts/with-wine.sh build/x64/wineprefix scripts/demo.sh
