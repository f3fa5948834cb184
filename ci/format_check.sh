#!/usr/bin/env bash
# Every tracked C++ file is laid out as .clang-format says (Debian 12's
# clang-format 14): bash ci/format_check.sh. Shows the first lines of each
# difference; scripts/format lays the files out.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang_format.bash

difference="$(mktemp)"
trap 'rm -f "$difference"' EXIT
differ=0
while IFS= read -r -d '' file; do
  "$clang_format" "$file" | diff -u --label "$file" --label "$file, laid out" "$file" - \
    >"$difference" && continue
  head -n 20 "$difference"
  lines=$(wc -l <"$difference")
  [ "$lines" -gt 20 ] && echo "... ($((lines - 20)) more lines)"
  differ=$((differ + 1))
done < <(cpp_files)
if [ "$differ" -gt 0 ]; then
  echo "$differ files differ from clang-format's layout: run scripts/format"
  exit 1
fi
echo "every C++ file is laid out as .clang-format says"
