#!/usr/bin/env bash
# Puts Wine's own fonts into a prefix: scripts/wine-fonts.sh PREFIX_DIR
# Wine's own fonts (MS Sans Serif, Tahoma, Marlett for the caption buttons) come with fonts-wine, but
# this Wine does not look for them in its data folder: without them dialogs take a substitute font
# (other sizes) and caption buttons show letters. From the prefix's Fonts folder it loads them.
set -euo pipefail
wine_fonts=/usr/share/wine/fonts
fonts=$1/drive_c/windows/Fonts
[ -d "$wine_fonts" ] || exit 0
mkdir -p "$fonts"
for font in "$wine_fonts"/*.ttf "$wine_fonts"/*.fon; do
  if [ -e "$font" ] && [ ! -e "$fonts/${font##*/}" ]; then
    cp "$font" "$fonts/"
  fi
done
