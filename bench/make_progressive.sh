#!/usr/bin/env bash
# Makes the progressive batch once: the first COUNT photos of a batch, rewritten losslessly as
# progressive JPEG by jpegtran, as an editor's "save as progressive" does.
#
#   bench/make_progressive.sh FROM_FOLDER TO_FOLDER COUNT
set -euo pipefail
from=$1 to=$2 count=$3
stamp=$to/.complete
version="progressive-1 $count $(cat "$from/.complete")"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && exit 0

rm -rf "$to"
mkdir -p "$to"
find "$from" -maxdepth 1 -name 'photo-*.jpg' | sort | head -n "$count" |
  xargs -P "$(nproc)" -I{} sh -c 'jpegtran -copy all -progressive -outfile "$1/$(basename "$2")" "$2"' _ "$to" {}
echo "$version" >"$stamp"
