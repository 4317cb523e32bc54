#!/usr/bin/env bash
# Puts Wine's own fonts into a prefix, and fonts for names in other scripts: scripts/wine-fonts.sh PREFIX_DIR
# Wine's own fonts (MS Sans Serif, Tahoma, Marlett for the caption buttons) come with fonts-wine, but
# this Wine does not look for them in its data folder: without them dialogs take a substitute font
# (other sizes) and caption buttons show letters. From the prefix's Fonts folder it loads them.
# Wine's fonts lack most scripts beyond Latin, Cyrillic and Arabic: file names in Chinese, Japanese
# or with Greek accents would show as boxes. Wine links its own fonts behind Tahoma (the dialogs'
# font), writing that list again at every start, to fonts Windows has (MS UI Gothic, PMingLiU, ...);
# Noto CJK and DejaVu Sans are put in their place. Wine's links take no character beyond UTF-16's
# first plane: an emoji in a name stays a box here, whatever the fonts.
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

copy_font /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
copy_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# Written once per prefix: the registry is the prefix's, and reg.exe costs a Wine start.
marker=$prefix/.quillbay-font-replacements
[ -f "$marker" ] && exit 0
key='HKCU\Software\Wine\Fonts\Replacements'
replacements=(
  "MS UI Gothic=Noto Sans CJK JP"
  "PMingLiU=DejaVu Sans"
  "SimSun=Noto Sans CJK SC"
)
for replacement in "${replacements[@]}"; do
  wine reg add "$key" /v "${replacement%%=*}" /t REG_SZ /d "${replacement#*=}" /f >/dev/null 2>&1 </dev/null ||
    { echo "wine-fonts: could not put ${replacement#*=} in place of ${replacement%%=*} in $prefix" >&2; exit 1; }
done
wineserver -w
touch "$marker"
