#!/usr/bin/env bash
# The program on arm64 (the Raspberry Pi), cross-built and run under
# qemu-user: bash ci/arm64_check.sh NATIVE_BUILD_DIR
#
# Installs what the cross build needs (./scripts/bootstrap arm64), then
#   - builds build/arm64 (cmake --preset arm64) and runs every test under
#     qemu (ctest --preset arm64), printing the reason of each skip;
#   - compares the arm64 runner with the native NATIVE_BUILD_DIR one on
#     every golden session, every key script under docs/ and 300 random
#     sessions (screen.txt and state.json byte for byte, screen.png pixel for
#     pixel), and the model's arithmetic operation by operation;
#   - builds the arm64 package (cmake --preset package-arm64, cpack -G DEB):
#     wavesynth_VERSION_arm64.deb, Depends from dpkg-shlibdeps over the arm64
#     libraries, the hardening of arm64 in its programs, lintian clean
#     (ci/deb.bash); unpacks it and runs its programs under qemu: --version,
#     its window module found, and a golden session through its
#     wavesynth-replay, file for file.
# Prints the seconds each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
native="$(cd "${1:?usage: ci/arm64_check.sh NATIVE_BUILD_DIR}" && pwd)"

work="$(mktemp -d)"
finish() {
  local status=$?
  if [ "$status" -ne 0 ]; then echo "arm64 check: FAILED; what it made is in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
fail() { echo "arm64 check: $*"; exit 1; }
step() { echo "arm64 check: $1 took $((SECONDS - started)) s"; started=$SECONDS; }

started=$SECONDS
./scripts/bootstrap arm64 >"$work/bootstrap.log" 2>&1 || { tail -20 "$work/bootstrap.log"; fail "bootstrap arm64 failed"; }
step "./scripts/bootstrap arm64"

echo "== build/arm64 and its tests under qemu"
cmake --preset arm64 ${WAVESYNTH_WERROR:+-DWAVESYNTH_WERROR=ON} >/dev/null
cmake --build --preset arm64 -j "$(nproc)"
step "the arm64 build"
file -b build/arm64/wavesynth | grep -q "ARM aarch64" || fail "build/arm64/wavesynth is no arm64 program"
ctest --preset arm64 -j "$(nproc)"
step "its tests under qemu"

echo "== the arm64 runner against the native one"
/usr/bin/python3 tests/web/compare_runners.py "$native/wavesynth-replay" \
  build/arm64/tests/emulated/wavesynth-replay --bytes --random "${WAVESYNTH_RANDOM_SESSIONS:-300}"
echo "== the model's arithmetic, native and on arm64"
/usr/bin/python3 tests/web/compare_arithmetic.py "$native/tests/wavesynth-arithmetic-probe" \
  build/arm64/tests/emulated/wavesynth-arithmetic-probe 200000
step "the comparisons"

echo "== the arm64 package"
cmake --preset package-arm64 ${WAVESYNTH_WERROR:+-DWAVESYNTH_WERROR=ON} >/dev/null
cmake --build --preset package-arm64 -j "$(nproc)"
(cd build/package-arm64 && rm -f ./*.deb && cpack -G DEB >/dev/null)
version="$(sed -n 's/^project(wavesynth VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
deb="build/package-arm64/wavesynth_${version}_arm64.deb"
[ -f "$deb" ] || fail "cpack made no $deb: $(ls build/package-arm64/*.deb 2>/dev/null)"
# shellcheck source=ci/deb.bash
source ci/deb.bash
deb_checks "$deb" arm64 "$work"
# The unpacked programs under qemu, with the arm64 libraries of this machine
# and the overlay.
emulated() {
  qemu-aarch64 -E LD_LIBRARY_PATH="$PWD/build/arm64-overlay/root/usr/lib/aarch64-linux-gnu" "$@"
}
[ "$(emulated "$work/deb/usr/bin/wavesynth" --version)" = "wavesynth $version" ] ||
  fail "the package's wavesynth --version says '$(emulated "$work/deb/usr/bin/wavesynth" --version)'"
[ "$(emulated "$work/deb/usr/bin/wavesynth-replay" --version)" = "wavesynth-replay $version" ] ||
  fail "the package's wavesynth-replay --version is wrong"
said="$(env -u WAYLAND_DISPLAY DISPLAY=:4711 qemu-aarch64 \
  -E LD_LIBRARY_PATH="$PWD/build/arm64-overlay/root/usr/lib/aarch64-linux-gnu" \
  "$work/deb/usr/bin/wavesynth" --window 2>&1 || true)"
grep -q "cannot open a window" <<<"$said" && ! grep -q "module" <<<"$said" ||
  fail "the package's wavesynth finds no window module: $said"
golden=tests/golden/05-ten-rows-menu
emulated "$work/deb/usr/bin/wavesynth-replay" "$golden/keys" "$work/golden" ||
  fail "the package's wavesynth-replay failed"
cmp "$golden/screen.txt" "$work/golden/screen.txt" || fail "the package's replay's screen.txt differs"
cmp "$golden/state.json" "$work/golden/state.json" || fail "the package's replay's state.json differs"
differ="$(compare -metric AE "$golden/screen.png" "$work/golden/screen.png" null: 2>&1 || true)"
[ "$differ" = 0 ] || fail "the package's replay's screen.png differs ($differ pixels)"
step "the arm64 package"
echo "arm64 check: passed ($deb)"
