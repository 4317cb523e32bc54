#!/usr/bin/env bash
# Puts Wine's own fonts into a prefix, and fonts for names in other scripts: scripts/wine-fonts.sh PREFIX_DIR
# Wine's own fonts (MS Sans Serif, Tahoma, Marlett for the caption buttons) come with fonts-wine, but
# this Wine does not look for them in its data folder: without them dialogs take a substitute font
# (other sizes) and caption buttons show letters. From the prefix's Fonts folder it loads them.
# Wine's fonts have Latin, Greek and Cyrillic only: file names in Chinese, Japanese, Arabic or with an
# emoji would show as boxes. Noto CJK, DejaVu Sans (Arabic) and Symbola (emoji) are linked behind the
# dialogs' fonts, as Windows links its own fonts for other scripts.
set -euo pipefail
prefix=$1
fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"

copy_font() {
  if [ -e "$1" ] && [ ! -e "$fonts/${1##*/}" ]; then
    cp "$1" "$fonts/"
  fi
}

for font in /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon; do
  copy_font "$font"
done

# File and face of each font behind the dialogs' fonts, in the order Wine tries them.
links=(
  "NotoSansCJK-Regular.ttc,Noto Sans CJK JP"
  "DejaVuSans.ttf,DejaVu Sans"
  "Symbola_hint.ttf,Symbola"
)
copy_font /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
copy_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
copy_font /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf

# Written once per prefix: the registry is the prefix's, and reg.exe costs a Wine start.
marker=$prefix/.quillbay-font-links
[ -f "$marker" ] && exit 0
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
value=$(IFS='|'; printf '%s' "${links[*]}" | sed 's/|/\\0/g')
for face in "Tahoma" "MS Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
  wine reg add "$key" /v "$face" /t REG_MULTI_SZ /d "$value" /f >/dev/null 2>&1 </dev/null ||
    { echo "wine-fonts: could not link fonts behind $face in $prefix" >&2; exit 1; }
done
wineserver -w
touch "$marker"
