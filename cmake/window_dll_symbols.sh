#!/usr/bin/env bash
# Every symbol the given import libraries define, one a line: what a call into their DLLs refers to.
set -euo pipefail
nm=$1; shift
"$nm" --defined-only "$@" | awk 'NF == 3 { print $3 }' | sort -u
