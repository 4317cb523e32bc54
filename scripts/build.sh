#!/usr/bin/env bash
# Configures and builds one target: scripts/build.sh x64|x86 [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
arch=$1; shift
cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" "$@" >/dev/null
cmake --build "build/$arch" -j"$(nproc)"
