#!/usr/bin/env bash
# The program in a browser, checked: bash ci/web_check.sh NATIVE_BUILD_DIR
#
# Builds build/web (scripts/web), then compares the model's arithmetic
# operation by operation (tests/web/arithmetic_probe.cpp), the runner built for Node.js
# with the native NATIVE_BUILD_DIR/wavesynth-replay on every golden session,
# every key script under docs/ and 300 random sessions, and opens the page's
# single file in headless Chromium: a whole session typed, its canvas against
# the native runner's dumps, the address's sessions, the buttons, the screen
# reader's view and axe-core, which npm installs from tests/web's lock file,
# and the page on touch screens (tests/web/browser_test.py).
set -euo pipefail
cd "$(dirname "$0")/.."
native="$(cd "${1:?usage: ci/web_check.sh NATIVE_BUILD_DIR}" && pwd)"

./scripts/web
echo "== the model's arithmetic, native and for Node.js"
/usr/bin/python3 tests/web/compare_arithmetic.py "$native/tests/wavesynth-arithmetic-probe" \
  build/web/node/wavesynth-arithmetic-probe.js 200000
echo "== the Node.js runner against the native one"
/usr/bin/python3 tests/web/compare_runners.py "$native/wavesynth-replay" build/web/node/wavesynth-replay \
  --random "${WAVESYNTH_RANDOM_SESSIONS:-300}"
echo "== the page in headless Chromium"
command -v npm >/dev/null || ./scripts/bootstrap npm
npm ci --prefix tests/web --no-audit --no-fund
/usr/bin/python3 tests/web/browser_test.py build/web "$native/wavesynth-replay"
