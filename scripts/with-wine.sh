#!/usr/bin/env bash
# Runs a command inside Xvfb with a private Wine prefix and one wineserver kept alive for the run.
# Usage: scripts/with-wine.sh PREFIX_DIR COMMAND [ARGS...]
set -euo pipefail

prefix=$(realpath -m "$1"); shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done

# The prefix is marked ready only when it was made in full; otherwise the next run makes it again.
if [ ! -f "$prefix/.quillbay-ready" ]; then
  mkdir -p "$prefix"
  if ! wineboot -i >"$prefix/wineboot.log" 2>&1; then
    echo "with-wine: wineboot could not make the prefix $prefix; see $prefix/wineboot.log" >&2
    exit 1
  fi
  wineserver -w
  # Wine draws captions and frames itself and routes keys to its focused window: no window manager here.
  if ! wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1; then
    echo "with-wine: could not set Wine's Managed key in $prefix" >&2
    exit 1
  fi
  wineserver -w
  touch "$prefix/.quillbay-ready"
fi

"$(dirname "$0")/wine-fonts.sh" "$prefix"

wineserver -p
# Start Wine's background services now, with no hold on the caller's output: a service that
# inherits a pipe of ctest's keeps ctest waiting after the tests have ended.
wine reg query 'HKCU\Software\Wine' >/dev/null 2>&1 </dev/null || true
"$@"
