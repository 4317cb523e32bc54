#!/usr/bin/env bash
# Sets up what is missing, builds both targets and runs every test under Wine; fails when any step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh x64
# The 32-bit program is compiled and linked only: this machine cannot run it.
scripts/build.sh x86 -DQUILLBAY_TESTS=OFF -DQUILLBAY_BENCH=OFF
scripts/with-wine.sh build/x64/wineprefix \
  ctest --test-dir build/x64 --output-on-failure -j"$(nproc)" "$@"
