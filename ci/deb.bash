# What ci/package_check.sh and ci/arm64_check.sh check of a built Debian
# package alike, sourced by them: deb_checks DEB ARCHITECTURE WORK
# - its file name and Architecture field;
# - Depends from dpkg-shlibdeps (the runner's libisal2 among them, and SDL
#   for the window's module);
# - the module of the window and the tones in lib/<multiarch>/wavesynth/;
# - a machine-readable copyright file with the font's public-domain notice;
# - lintian with no error and no warning;
# - its programs hardened for the architecture: position-independent, the
#   relocations read-only and bound at start (the module too), and the
#   control flow guarded
#   (-fcf-protection's landing pads on amd64, -mbranch-protection's signed
#   return addresses on arm64).
# It unpacks the package into WORK/deb.
deb_checks() {
  local deb="$1" arch="$2" work="$3"
  local version
  version="$(dpkg-deb -f "$deb" Version)"
  [ "$(basename "$deb")" = "wavesynth_${version}_${arch}.deb" ] || fail "$deb is not named for $arch"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
    fail "$deb says Architecture: $(dpkg-deb -f "$deb" Architecture)"
  local depends
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "package check: $arch Depends: $depends"
  for library in libc6 libisal2 libpng16-16 libstdc++6 libsdl2-2.0-0; do
    grep -q "$library (>=" <<<"$depends" || fail "Depends lacks $library from dpkg-shlibdeps"
  done
  rm -rf "$work/deb"
  dpkg-deb -x "$deb" "$work/deb"
  local copyright="$work/deb/usr/share/doc/wavesynth/copyright"
  [ -f "$copyright" ] || fail "the package has no copyright file"
  head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
  grep -q '^License: public-domain$' "$copyright" && grep -q 'Public domain font. Share and enjoy.' "$copyright" ||
    fail "the copyright file lacks the font's public-domain notice"
  local lintian_status=0
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
  # As root lintian says so on every run; that is no finding.
  grep -v 'running with root privileges' "$work/lintian.log" || true
  [ "$lintian_status" -eq 0 ] || fail "lintian finds errors or warnings in $deb"
  local objdump=objdump guard=endbr64
  if [ "$arch" = arm64 ]; then objdump=aarch64-linux-gnu-objdump guard=paciasp; fi
  local multiarch=x86_64-linux-gnu
  [ "$arch" = arm64 ] && multiarch=aarch64-linux-gnu
  local module="$work/deb/usr/lib/$multiarch/wavesynth/wavesynth-sdl.so"
  [ -f "$module" ] || fail "the package has no usr/lib/$multiarch/wavesynth/wavesynth-sdl.so"
  local program binary guarded
  for program in wavesynth wavesynth-replay wavesynth-sdl.so; do
    binary="$work/deb/usr/bin/$program"
    if [ "$program" = wavesynth-sdl.so ]; then
      binary="$module"
      readelf -d "$binary" | grep -q "FLAGS_1.*NOW" || fail "$program is not bound at start"
    else
      readelf -d "$binary" | grep -q "FLAGS_1.*NOW.*PIE" || fail "$program is not bound at start as PIE"
    fi
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
    guarded="$("$objdump" -d "$binary" | grep -c "$guard" || true)"
    [ "$guarded" -gt 0 ] || fail "$program has no $guard: its control flow is not guarded"
  done
}
