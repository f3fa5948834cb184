#!/usr/bin/env bash
# Every tracked C++ file is laid out as .clang-format says (Debian 12's
# clang-format 14): bash ci/format_check.sh. Lists the files that differ
# with a few lines of the difference; scripts/format lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang_format.bash

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# One difference per file, in parallel; a file laid out as it is leaves none.
check_one() {
  local file="$1" diff="$out/$(echo "$1" | tr / _).diff"
  "$clang_format" "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" - >"$diff" ||
    true
  [ -s "$diff" ] || rm -f "$diff"
}
export -f check_one
export clang_format out
cpp_files | xargs -0 -r -P "$(nproc)" -I{} bash -c 'check_one "$1"' _ {}

shopt -s nullglob
diffs=("$out"/*.diff)
if [ ${#diffs[@]} -eq 0 ]; then
  echo "every C++ file is laid out as .clang-format says"
  exit 0
fi
for diff in "${diffs[@]}"; do
  head -n 20 "$diff"
  lines=$(wc -l <"$diff")
  [ "$lines" -gt 20 ] && echo "... ($((lines - 20)) more lines)"
done
echo "${#diffs[@]} files differ from clang-format: run scripts/format"
exit 1
