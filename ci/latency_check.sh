#!/usr/bin/env bash
# The latency measurements run once, so that they cannot rot:
# bash ci/latency_check.sh BUILD_DIR
#
# One round of bench/latency.py on BUILD_DIR's wavesynth and benchmarks and
# on the page (build/web, made by scripts/web): the terminal in a
# pseudo-terminal, the page in headless Chromium. The figures are printed
# beside their goals, not held to them: one round on a shared machine says
# little (scripts/bench --latency takes the real measure).
set -euo pipefail
cd "$(dirname "$0")/.."
native="$(cd "${1:?usage: ci/latency_check.sh BUILD_DIR}" && pwd)"
./scripts/web >/dev/null
/usr/bin/python3 bench/latency.py --rounds 1 "$native" build/web
