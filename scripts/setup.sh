#!/usr/bin/env bash
# Installs what building and testing need and builds libjpeg for both targets; quick when all is there.
set -euo pipefail

PACKAGES=(
  cmake make dpkg-dev nasm
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb xauth xdotool x11-utils imagemagick
  qpdf poppler-utils libjpeg-turbo-progs img2pdf googletest
)
LIBJPEG_VERSION=2.1.5
CACHE_DIR=${QUILLBAY_CACHE:-$HOME/.cache/quillbay}

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# apt-get source needs deb-src entries; add them beside the binary ones when there are none.
ensure_source_entries() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$f" | as_root tee /etc/apt/sources.list.d/quillbay-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/quillbay-src.list >/dev/null
  fi
  as_root apt-get update -q
}

fetch_libjpeg_source() {
  local src="$CACHE_DIR/src"
  if ls -d "$src"/libjpeg-turbo-"$LIBJPEG_VERSION"* >/dev/null 2>&1; then return 0; fi
  ensure_source_entries
  mkdir -p "$src"
  (cd "$src" && apt-get source -q "libjpeg-turbo=$LIBJPEG_VERSION*" 2>/dev/null || apt-get source -q libjpeg-turbo)
}

build_libjpeg() {  # $1 = x64 | x86
  local arch=$1 triple
  case $arch in x64) triple=x86_64-w64-mingw32 ;; x86) triple=i686-w64-mingw32 ;; esac
  local prefix="$CACHE_DIR/libjpeg-$arch"
  [ -f "$prefix/lib/libjpeg.a" ] && return 0
  local src; src=$(ls -d "$CACHE_DIR"/src/libjpeg-turbo-"$LIBJPEG_VERSION"*/ | head -n 1)
  local build="$CACHE_DIR/build-libjpeg-$arch"
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$( [ "$arch" = x64 ] && echo AMD64 || echo X86 )" \
    -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_RC_COMPILER="$triple-windres" \
    -DCMAKE_ASM_NASM_COMPILER=nasm -DREQUIRE_SIMD=ON \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_ARITH_DEC=ON -DWITH_ARITH_ENC=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$build.log" 2>&1
  cmake --build "$build" -j"$(nproc)" >>"$build.log" 2>&1
  cmake --install "$build" >>"$build.log" 2>&1
  echo "setup: libjpeg $LIBJPEG_VERSION built for $arch in $prefix"
}

install_packages
fetch_libjpeg_source
build_libjpeg x64
build_libjpeg x86
