#!/usr/bin/env bash
# Fails when the static library given refers to a symbol of a window DLL, and removes the library so
# that the next build fails the same way.
set -euo pipefail
nm=$1 library=$2 window_symbols=$3
calls=$("$nm" --undefined-only "$library" | awk 'NF == 2 && $1 == "U" { print $2 }' | sort -u \
  | grep -Fxf "$window_symbols" || true)
if [ -n "$calls" ]; then
  echo "error: $(basename "$library") has no window, but calls into a window DLL:" >&2
  echo "$calls" | sed 's/^/  /' >&2
  rm -f "$library"
  exit 1
fi
