#!/usr/bin/env bash
# Makes Quillbay's packages into dist/, for x64 and for x86: an MSI installer (wixl, from
# package/Quillbay.wxs) and a portable zip, each with both programs, a short read-me and the licence.
#
#   scripts/package.sh        dist/Quillbay-VERSION-{x64,x86}.{msi,zip}, VERSION from the VERSION file
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
version=$(head -n 1 VERSION)

# Each architecture keeps its upgrade code for ever: it is how Windows knows a newer package of the
# same product, so that installing it replaces the old one.
upgrade_code() {
  case $1 in
    x64) echo 711D8187-8240-4868-8BE7-D3ADBD7AFDDB ;;
    x86) echo BFAC81AD-667D-4F14-A11C-D49FDC10A6AC ;;
  esac
}
strip_tool() {
  case $1 in
    x64) echo x86_64-w64-mingw32-strip ;;
    x86) echo i686-w64-mingw32-strip ;;
  esac
}
# Windows' Notepad before 2018 shows LF-only text as one line.
with_crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

mkdir -p dist
for arch in x64 x86; do
  if [ "$arch" = x64 ]; then
    scripts/build.sh x64 --target quillbay --target quillbay-cli
  else
    scripts/build.sh x86 --target quillbay --target quillbay-cli -DQUILLBAY_TESTS=OFF -DQUILLBAY_BENCH=OFF
  fi
  name=Quillbay-$version-$arch
  stage=build/package/$name
  rm -rf "$stage"
  mkdir -p "$stage"
  "$(strip_tool "$arch")" -o "$stage/quillbay.exe" "build/$arch/app/quillbay.exe"
  "$(strip_tool "$arch")" -o "$stage/quillbay-cli.exe" "build/$arch/cli/quillbay-cli.exe"
  sed "s/@VERSION@/$version/g" package/README.txt >"$stage/README.tmp"
  with_crlf "$stage/README.tmp" "$stage/README.txt"
  rm "$stage/README.tmp"
  with_crlf LICENSE "$stage/LICENSE.txt"

  if [ "$arch" = x64 ]; then win64=yes program_files=ProgramFiles64Folder; else win64=no program_files=ProgramFilesFolder; fi
  rm -f "dist/$name.msi" "dist/$name.zip"
  # wixl reads the files relative to the .wxs file's folder.
  wixl -a "$arch" -o "dist/$name.msi" \
    -D Version="$version" -D Arch="$arch" -D Win64="$win64" -D ProgramFilesDir="$program_files" \
    -D UpgradeCode="$(upgrade_code "$arch")" -D SourceDir="$(realpath --relative-to=package "$stage")" \
    package/Quillbay.wxs
  # One folder inside, so that extracting it here does not scatter the files.
  (cd build/package && zip -q -9 -X -r "../../dist/$name.zip" "$name")
  echo "package: dist/$name.msi and dist/$name.zip"
done
