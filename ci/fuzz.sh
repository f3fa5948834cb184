#!/usr/bin/env bash
# ci/fuzz.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS, side by
# side, each on a copy of its seed corpus (the committed corpus is never
# written to), and fails on any finding: a crash, a sanitizer report, a failed
# check, a leak, or an input that runs longer than 10 s. Prints the
# executions each target reached; a finding's input is kept in the artifacts
# folder printed with it.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: ci/fuzz.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
targets=(fuzz_reply_value fuzz_key_script fuzz_session fuzz_screen_dump fuzz_terminal_keys
  fuzz_terminal_input fuzz_terminal_frame fuzz_key_translator)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="${WAVESYNTH_FUZZ_ARTIFACTS:-$build/fuzz-findings}"
mkdir -p "$artifacts"

for target in "${targets[@]}"; do
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "$target: not built in $build" >&2
    exit 1
  fi
done

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  cp "$here/fuzz/corpus/$target/"* "$work/$target/"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$work/$target" >"$work/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  log="$work/$target.log"
  status=0
  wait "${pids[$i]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} executions in $seconds s, no finding"
    continue
  fi
  failed=1
  echo "$target: FINDING after ${runs:-?} executions (exit status $status)"
  report="$(grep -E -A 40 '^(==[0-9]+==ERROR|finding:|ALARM)|runtime error:' "$log" | head -n 60 || true)"
  if [ -n "$report" ]; then echo "$report"; else tail -n 60 "$log"; fi
  grep -E 'Test unit written to|^artifact_prefix' "$log" || true
done
exit "$failed"
