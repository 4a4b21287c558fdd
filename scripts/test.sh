#!/usr/bin/env bash
# Installs what is missing, builds, runs every test and ends with CTest's summary.
#   scripts/test.sh [--asan | --tsan] [ctest arguments...]
# --asan and --tsan build and run the same suite under the address and undefined-behaviour
# sanitizers or the thread sanitizer (presets asan and tsan, folders build/asan and build/tsan).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
case "${1:-}" in
  --asan) preset=asan; shift ;;
  --tsan) preset=tsan; shift ;;
esac

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
