#!/usr/bin/env bash
# Configures and builds one target: scripts/build.sh x64|x86 [--target NAME]... [extra cmake arguments]
# With --target only those executables and what they need are built; without, everything.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=$1; shift
targets=() configure=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) configure+=("$1"); shift ;;
  esac
done
cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" "${configure[@]}" >/dev/null
cmake --build "build/$arch" -j"$(nproc)" "${targets[@]}"
