#!/usr/bin/env bash
# Makes Quillbay's packages, for x64 and for x86: an MSI installer (wixl, from package/Quillbay.wxs)
# and a portable zip, each with both programs, a short read-me, our licence and the licences of the
# libraries built into the programs.
#
#   scripts/package.sh                        dist/Quillbay-VERSION-{x64,x86}.{msi,zip}, VERSION from the VERSION file
#   scripts/package.sh --version V --out DIR  the same programs, packaged as version V into DIR
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(head -n 1 VERSION)
out=dist
while [ $# -gt 0 ]; do
  case $1 in
    --version) version=${2:?}; shift 2 ;;
    --out) out=${2:?}; shift 2 ;;
    *) echo "usage: scripts/package.sh [--version V] [--out DIR]" >&2; exit 2 ;;
  esac
done
scripts/setup.sh
CACHE_DIR=${QUILLBAY_CACHE:-$HOME/.cache/quillbay}

# Explorer offers "Make a PDF with Quillbay" on these.
PICTURE_EXTENSIONS=(.jpg .jpeg .jpe .jfif .png .tif .tiff .gif .bmp .dib)

# Every library built into the programs, a line each: the name of its licence file in the packages,
# where it comes from, and the files there that make up its licence, in that order. Where it comes
# from: recipe:NAME, a library that scripts/setup.sh builds from Debian's source package by
# scripts/NAME-recipe.sh; or deb:NAME, the Debian package the compiler takes it from.
LICENCES=(
  "libjpeg-turbo  recipe:libjpeg          LICENSE.md README.ijg"
  "zlib           recipe:zlib             LICENSE"
  "libpng         recipe:libpng           LICENSE"
  "libtiff        recipe:libtiff          LICENSE.md"
  "giflib         recipe:giflib           COPYING debian/copyright"  # the latter has openbsd-reallocarray.c's ISC notice
  "libdeflate     recipe:libdeflate       COPYING"
  "mingw-w64      deb:mingw-w64-common    copyright"  # its C runtime and winpthreads, linked statically
)

# Prints the folder of a library's licence files, then where it came from, in words.
licence_origin() {
  local kind=${1%%:*} name=${1#*:}
  case $kind in
    recipe)
      (
        # shellcheck source=/dev/null
        source "scripts/$name-recipe.sh"
        prefix=$(tr '[:lower:]' '[:upper:]' <<<"$name")
        package_var=${prefix}_SOURCE_PACKAGE version_var=${prefix}_SOURCE_VERSION
        package=${!package_var} version=${!version_var}
        folder=$(find "$CACHE_DIR/source-$package-${version#*:}" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)
        [ -n "$folder" ] || { echo "package: the sources of $package $version are not in $CACHE_DIR; run scripts/setup.sh" >&2; exit 1; }
        echo "$folder"
        echo "Debian's source package $package $version"
      ) ;;
    deb)
      echo "/usr/share/doc/$name"
      echo "Debian's package $name $(dpkg-query -W -f='${Version}' "$name")" ;;
    *) echo "package: unknown origin $1 in LICENCES" >&2; return 1 ;;
  esac
}

# Writes the licences into STAGE/licenses/, one file each, and their list for the MSI into WXI.
collect_licences() {  # STAGE WXI
  local stage=$1 wxi=$2 line name origin files folder words file keypath=' KeyPath="yes"'
  mkdir -p "$stage/licenses"
  { echo '<?xml version="1.0" encoding="utf-8"?>'; echo '<Include>'; } >"$wxi"
  for line in "${LICENCES[@]}"; do
    read -r name origin files <<<"$line"
    { read -r folder; read -r words; } < <(licence_origin "$origin")
    [ -n "$folder" ] || exit 1
    {
      echo "$name, as built into Quillbay, from $words."
      for file in $files; do
        [ -f "$folder/$file" ] || { echo "package: $name's licence file $folder/$file is missing" >&2; exit 1; }
        printf '\n==== %s ====\n\n' "$file"
        cat "$folder/$file"
      done
    } >"$stage/licenses/$name.tmp"
    with_crlf "$stage/licenses/$name.tmp" "$stage/licenses/$name.txt"
    rm "$stage/licenses/$name.tmp"
    echo "  <File Id=\"Licence.${name//-/_}\" Name=\"$name.txt\" Source=\"\$(var.SourceDir)/licenses/$name.txt\"$keypath/>" >>"$wxi"
    keypath=''
  done
  echo '</Include>' >>"$wxi"
}

# The Explorer entry's keys for each kind of picture, for the MSI.
context_menu_keys() {
  local extension keypath=' KeyPath="yes"'
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Include>'
  for extension in "${PICTURE_EXTENSIONS[@]}"; do
    cat <<EOF
  <RegistryKey Root="HKLM" Key="Software\\Classes\\SystemFileAssociations\\$extension\\shell\\Quillbay.MakePdf">
    <RegistryValue Type="string" Value="Make a PDF with Quillbay"/>
    <RegistryValue Name="MultiSelectModel" Type="string" Value="Player"/>
    <RegistryValue Name="Icon" Type="string" Value="[#QuillbayExe],0"/>
    <RegistryValue Key="command" Type="string" Value="&quot;[#QuillbayExe]&quot; &quot;%1&quot;"$keypath/>
  </RegistryKey>
EOF
    keypath=''
  done
  echo '</Include>'
}

strip_tool() {
  case $1 in
    x64) echo x86_64-w64-mingw32-strip ;;
    x86) echo i686-w64-mingw32-strip ;;
  esac
}
# Windows' Notepad before 2018 shows LF-only text as one line.
with_crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

mkdir -p "$out"
out=$(realpath "$out")
for arch in x64 x86; do
  if [ "$arch" = x64 ]; then
    scripts/build.sh x64 --target quillbay --target quillbay-cli
  else
    scripts/build.sh x86 --target quillbay --target quillbay-cli -DQUILLBAY_TESTS=OFF -DQUILLBAY_BENCH=OFF
  fi
  name=Quillbay-$version-$arch
  stage=build/package/$name
  generated=build/package/$name-msi
  rm -rf "$stage" "$generated"
  mkdir -p "$stage" "$generated"
  "$(strip_tool "$arch")" -o "$stage/quillbay.exe" "build/$arch/app/quillbay.exe"
  "$(strip_tool "$arch")" -o "$stage/quillbay-cli.exe" "build/$arch/cli/quillbay-cli.exe"
  sed "s/@VERSION@/$version/g" package/README.txt >"$stage/README.tmp"
  with_crlf "$stage/README.tmp" "$stage/README.txt"
  rm "$stage/README.tmp"
  with_crlf LICENSE "$stage/LICENSE.txt"
  collect_licences "$stage" "$generated/Licences.wxi"
  context_menu_keys >"$generated/ContextMenu.wxi"

  rm -f "$out/$name.msi" "$out/$name.zip"
  # wixl reads the files relative to the .wxs file's folder.
  wixl -a "$arch" -o "$out/$name.msi" -D Version="$version" -D Arch="$arch" \
    -D SourceDir="$(realpath --relative-to=package "$stage")" \
    -D GeneratedDir="$(realpath --relative-to=package "$generated")" \
    package/Quillbay.wxs
  # One folder inside, so that extracting it here does not scatter the files.
  (cd build/package && zip -q -9 -X -r "$out/$name.zip" "$name")
  echo "package: $out/$name.msi and $name.zip"
done
