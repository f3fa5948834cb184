#!/usr/bin/env bash
# The Quick start's build, the preset release (GCC 12 at -O3, where the
# optimiser sees furthest), compiles every target without a warning:
# bash ci/warnings_check.sh. The default preset's build at -O2 is held to
# the same by CI's own build with WAVESYNTH_WERROR=1.
set -euo pipefail
cd "$(dirname "$0")/.."
# A folder of its own, with the tests and the benchmarks, which the Quick
# start's build leaves out.
cmake --preset release -B build/warnings -DWAVESYNTH_WERROR=ON -DWAVESYNTH_TESTS=ON \
  -DWAVESYNTH_BENCH=ON >/dev/null
cmake --build build/warnings -j "$(nproc)"
echo "the release build compiles without a warning"
