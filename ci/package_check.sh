#!/usr/bin/env bash
# The installed program, as a user gets it: bash ci/package_check.sh
#
# Builds the package preset in build/package (a build directory given, as
# .ci/run gives every check, is not used: the package needs a Release build
# for /usr) and checks
#   - that the PNG icons are what scripts/make-icons makes of the SVG;
#   - `cmake --install` into a scratch folder: every file in its place, the
#     desktop entry (desktop-file-validate), the AppStream metadata
#     (appstreamcli validate, offline), the manual pages (rendered by man
#     without a warning, their name lines found by lexgrog);
#   - `cpack -G DEB`: wavesynth_VERSION_ARCH.deb (this machine's
#     architecture) with its Depends from dpkg-shlibdeps, a machine-readable
#     copyright file, no lintian error or warning (ci/deb.bash);
#   - the package installed with apt-get on this machine: `wavesynth
#     --version`, the window's module loaded, a golden session through the installed wavesynth-replay
#     (its dump the stored one), `man wavesynth`; then the package removed.
# It installs and removes a package: run it as root (or with sudo) on a
# machine where that is wanted, as CI's is.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in desktop-file-validate appstreamcli lintian lexgrog man dpkg-shlibdeps rsvg-convert \
  compare cpack; do
  command -v "$tool" >/dev/null ||
    { echo "package check: $tool is missing (scripts/bootstrap ci installs it)"; exit 1; }
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

work="$(mktemp -d)"
installed=""
finish() {
  local status=$?
  if [ -n "$installed" ]; then
    $sudo apt-get remove -y wavesynth >/dev/null 2>&1 || true
  fi
  if [ "$status" -ne 0 ]; then
    echo "package check: FAILED; what it made is in $work"
  else
    rm -rf "$work"
  fi
}
trap finish EXIT
fail() { echo "package check: $*"; exit 1; }

version="$(sed -n 's/^project(wavesynth VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || fail "no version in CMakeLists.txt"

echo "== icons"
scripts/make-icons "$work/icons"
for png in assets/icons/wavesynth-*.png; do
  differ="$(compare -metric AE "$png" "$work/icons/$(basename "$png")" null: 2>&1 || true)"
  [ "$differ" = 0 ] || fail "$png is not what scripts/make-icons makes ($differ pixels differ)"
done

echo "== build"
cmake --preset package ${WAVESYNTH_WERROR:+-DWAVESYNTH_WERROR=ON} >/dev/null
cmake --build --preset package -j "$(nproc)"

echo "== cmake --install"
stage="$work/stage"
cmake --install build/package --prefix "$stage/usr" >/dev/null
expected=(
  bin/wavesynth bin/wavesynth-replay
  share/man/man1/wavesynth.1 share/man/man1/wavesynth-replay.1
  share/applications/wavesynth.desktop
  share/metainfo/invalid.wavesynth.wavesynth.metainfo.xml
  share/icons/hicolor/scalable/apps/wavesynth.svg
  share/doc/wavesynth/README.md share/doc/wavesynth/LICENSE share/doc/wavesynth/CREDITS.md
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/wavesynth.png")
done
for file in "${expected[@]}"; do
  [ -f "$stage/usr/$file" ] || fail "cmake --install put no $file"
done
for size in 16 22 24 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${size}x${size}/apps/wavesynth.png")" = \
    "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done
# Not a warning either (two main categories show the entry twice in menus).
desktop-file-validate "$stage/usr/share/applications/wavesynth.desktop" >"$work/desktop.log" 2>&1 ||
  fail "desktop-file-validate refuses the desktop entry: $(cat "$work/desktop.log")"
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate warns: $(cat "$work/desktop.log")"
grep -qx 'Categories=Education;Math;' "$stage/usr/share/applications/wavesynth.desktop" ||
  fail "the desktop entry is not in Education (Math)"
appstreamcli validate --no-net "$stage/usr/share/metainfo/"*.metainfo.xml ||
  fail "appstreamcli refuses the metadata"
for page in wavesynth wavesynth-replay; do
  file="$stage/usr/share/man/man1/$page.1"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$file" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^SYNOPSIS" ||
    fail "$page.1 renders without its synopsis"
  lexgrog "$file" | grep -q ": \"$page - " || fail "lexgrog finds no name line in $page.1"
  grep -q "wavesynth $version" <(man -l "$file" 2>/dev/null) ||
    fail "$page.1 does not carry version $version"
done

echo "== cpack -G DEB"
(cd build/package && rm -f ./*.deb && cpack -G DEB >/dev/null)
arch="$(dpkg --print-architecture)"
deb="build/package/wavesynth_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack made no $deb: $(ls build/package/*.deb 2>/dev/null)"
# shellcheck source=ci/deb.bash
source ci/deb.bash
deb_checks "$deb" "$arch" "$work"

echo "== apt-get install"
if dpkg-query -W -f='${Status}' wavesynth 2>/dev/null | grep -q "install ok installed"; then
  fail "wavesynth is installed on this machine already; remove it first"
fi
installed=yes
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "./$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get install failed: $(tail -5 "$work/apt.log")"
[ "$(/usr/bin/wavesynth --version)" = "wavesynth $version" ] ||
  fail "the installed wavesynth --version says '$(/usr/bin/wavesynth --version)'"
# The window's module found where the package puts it: asked for a window on
# a display that is not there, SDL itself answers, not the loader.
said="$(env -u WAYLAND_DISPLAY DISPLAY=:4711 /usr/bin/wavesynth --window 2>&1 || true)"
grep -q "cannot open a window" <<<"$said" && ! grep -q "module" <<<"$said" ||
  fail "the installed wavesynth finds no window module: $said"
golden=tests/golden/05-ten-rows-menu
/usr/bin/wavesynth-replay "$golden/keys" "$work/golden" || fail "the installed wavesynth-replay failed"
cmp "$golden/screen.txt" "$work/golden/screen.txt" || fail "the installed replay's screen.txt differs"
cmp "$golden/state.json" "$work/golden/state.json" || fail "the installed replay's state.json differs"
differ="$(compare -metric AE "$golden/screen.png" "$work/golden/screen.png" null: 2>&1 || true)"
[ "$differ" = 0 ] || fail "the installed replay's screen.png differs ($differ pixels)"
[ "$(man -w wavesynth)" = /usr/share/man/man1/wavesynth.1.gz ] ||
  fail "man finds wavesynth at '$(man -w wavesynth 2>&1)'"
MANPAGER=cat MANWIDTH=80 man wavesynth 2>&1 | grep -q "wavesynth - plot the sum of sine and cosine" ||
  fail "man wavesynth does not render"
echo "package check: installed: wavesynth --version, its window module, a golden session and man wavesynth work"

DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y wavesynth >"$work/apt.log" 2>&1 ||
  fail "apt-get remove failed: $(tail -5 "$work/apt.log")"
installed=""
[ ! -e /usr/bin/wavesynth ] && [ ! -e /usr/share/man/man1/wavesynth.1.gz ] ||
  fail "apt-get remove left the program behind"
echo "package check: passed ($deb removed again)"
