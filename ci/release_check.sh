#!/usr/bin/env bash
# Releases are reproducible: bash ci/release_check.sh
#
# Clones the last commit twice, into two folders of different names and
# depths, runs scripts/release in each, one after the other (so at different
# times), and compares the two dist/ folders byte for byte; where a file
# differs, diffoscope shows how. Checks too that dist/ holds what a release
# holds and that its SHA256SUMS hold, and that scripts/release leaves the
# Quick start's build/release working and every build folder but its own
# (build/dist, and build/arm64-overlay, which scripts/bootstrap arm64 makes
# again when the arm64 packages' versions change) as it found it. Prints the
# seconds each run took.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v diffoscope >/dev/null || { echo "release check: diffoscope is missing (scripts/bootstrap ci installs it)"; exit 1; }

work="$(mktemp -d)"
finish() {
  local status=$?
  if [ "$status" -ne 0 ]; then echo "release check: FAILED; both clones are in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
fail() { echo "release check: $*"; exit 1; }

# Every file under build/ outside scripts/release's own folders, with its
# size and time.
build_folders() {
  (cd "${clones[0]}" && find build -mindepth 1 -path build/dist -prune -o -path build/arm64-overlay -prune -o \
    -printf '%p %s %T@\n' | LC_ALL=C sort)
}

commit="$(git rev-parse HEAD)"
version="$(sed -n 's/^project(wavesynth VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
clones=("$work/first/wavesynth" "$work/the second run/a/wavesynth-$version")
for clone in "${clones[@]}"; do
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-hardlinks "$PWD" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  if [ "$clone" = "${clones[0]}" ]; then
    (cd "$clone" && cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)" >/dev/null) ||
      fail "the Quick start's build failed in $clone"
    build_folders >"$work/build-before"
  fi
  started=$SECONDS
  (cd "$clone" && ./scripts/release >"$work/release-$(basename "$clone").log" 2>&1) ||
    { tail -30 "$work/release-$(basename "$clone").log"; fail "scripts/release failed in $clone"; }
  echo "release check: scripts/release in $clone took $((SECONDS - started)) s"
  sleep 1
done

build_folders >"$work/build-after"
diff "$work/build-before" "$work/build-after" >"$work/build-changes" ||
  fail "scripts/release changed build folders not its own: $(head -20 "$work/build-changes")"
quick="${clones[0]}/build/release"
[ "$("$quick/wavesynth" --version)" = "wavesynth $version" ] || fail "build/release/wavesynth does not run after scripts/release"
"$quick/wavesynth-replay" "${clones[0]}/tests/golden/01-default-to-menu/keys" "$work/replayed" >/dev/null ||
  fail "build/release/wavesynth-replay does not run after scripts/release"
echo "release check: build/release and the other build folders are as scripts/release found them"

first="${clones[0]}/dist" second="${clones[1]}/dist"
for file in "wavesynth_${version}_amd64.deb" "wavesynth_${version}_arm64.deb" "wavesynth-$version.tar.gz" SHA256SUMS; do
  [ -f "$first/$file" ] || fail "dist/ has no $file"
done
ls "$first" | grep -qE "^wavesynth-$version(\.html|-page\.tar\.gz)$" || fail "dist/ has no page"
(cd "$first" && sha256sum --quiet -c SHA256SUMS) || fail "dist/SHA256SUMS does not hold"
[ "$(ls "$first")" = "$(ls "$second")" ] || fail "the two releases hold other files: $(ls "$first") / $(ls "$second")"
differ=0
for file in $(ls "$first"); do
  if ! cmp -s "$first/$file" "$second/$file"; then
    echo "release check: $file differs between the two runs:"
    diffoscope --text - "$first/$file" "$second/$file" | head -200 || true
    differ=1
  fi
done
[ "$differ" -eq 0 ] || fail "the two releases differ"
echo "release check: two releases from two clones are the same bytes:"
sed 's/^/  /' "$first/SHA256SUMS"
