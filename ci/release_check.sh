#!/usr/bin/env bash
# Releases are reproducible: bash ci/release_check.sh
#
# Clones the last commit twice, into two folders of different names and
# depths, runs scripts/release in each, one after the other (so at different
# times), and compares the two dist/ folders byte for byte; where a file
# differs, diffoscope shows how. Checks too that dist/ holds what a release
# holds and that its SHA256SUMS hold. Prints the seconds each run took.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v diffoscope >/dev/null || { echo "release check: diffoscope is missing (scripts/bootstrap installs it)"; exit 1; }

work="$(mktemp -d)"
finish() {
  local status=$?
  if [ "$status" -ne 0 ]; then echo "release check: FAILED; both clones are in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
fail() { echo "release check: $*"; exit 1; }

commit="$(git rev-parse HEAD)"
version="$(sed -n 's/^project(wavesynth VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
clones=("$work/first/wavesynth" "$work/the second run/a/wavesynth-$version")
for clone in "${clones[@]}"; do
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-hardlinks "$PWD" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  started=$SECONDS
  (cd "$clone" && ./scripts/release >"$work/release-$(basename "$clone").log" 2>&1) ||
    { tail -30 "$work/release-$(basename "$clone").log"; fail "scripts/release failed in $clone"; }
  echo "release check: scripts/release in $clone took $((SECONDS - started)) s"
  sleep 1
done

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
