#!/usr/bin/env bash
# Pictures in terminals that show pixels: bash ci/pictures_check.sh BUILD_DIR
#
# Starts a virtual X display and runs BUILD_DIR/wavesynth (with no display of
# its own, so that it runs in the terminal) in xterm as a VT340, which shows
# sixel graphics, with the 8 x 16 font: a cell of 8 x 16 pixels, so that the
# graphics screen is 640 x 480 of them. Checks that
#   - in an xterm of 80 x 31, a screenshot at "Hit any key" equals, pixel for
#     pixel, the screen.png wavesynth-replay draws for the same keys, for two
#     graphs (sixel gives colours in whole percent: a level of 170 shows as
#     171 and one of 85 as 84, so the pixels are compared to within 1 %,
#     less than a fiftieth of the least difference between two colours);
#   - in an xterm of exactly 80 x 30, rows 1 to 29 are so (a sixel picture
#     never reaches the terminal's last row, which xterm 379 would scroll);
#   - an xterm without sixel shows the first prompt on an otherwise black
#     screen: nothing of the questions asked of it is left on the screen;
#   - a terminal that answers nothing (script(1) with nobody behind it) gets
#     the questions once, then, after the time-out, the first prompt on a
#     cleared screen; WAVESYNTH_GRAPHICS=symbols asks nothing, and
#     WAVESYNTH_GRAPHICS=sixel or kitty draws the graph in that protocol
#     whatever the terminal said.
set -euo pipefail

build="$(cd "${1:?usage: ci/pictures_check.sh BUILD_DIR}" && pwd)"
for tool in Xvfb xterm xdotool import convert compare identify script; do
  command -v "$tool" >/dev/null ||
    { echo "pictures check: $tool is missing (scripts/bootstrap ci installs it)"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
xterm_pid=""
finish() {
  local status=$?
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "pictures check: FAILED; screenshots, keys and expected screens are in $work"
  else
    rm -rf "$work"
  fi
}
trap finish EXIT

fail() { echo "pictures check: $*"; exit 1; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8

# shellcheck source=ci/xvfb.bash
source "$(dirname "$0")/xvfb.bash"
start_xvfb 1280x1024x24

# Starts wavesynth in an xterm of that size, with the xterm options given.
start_xterm() {
  local geometry=$1
  shift
  : >"$work/keys"
  DISPLAY=$display xterm "$@" -fn 8x16 -geometry "$geometry" \
    -e env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm "$build/wavesynth" &
  xterm_pid=$!
  window="$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$xterm_pid" | head -n1)" ||
    fail "no xterm window appeared"
  DISPLAY=$display xdotool windowfocus --sync "$window"
  sleep 1  # wavesynth asks the terminal, then shows its first prompt
}

stop_xterm() {
  kill "$xterm_pid" 2>/dev/null || true
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=""
}

# Types keys (key-script text: a line break is Enter) into the xterm, and
# notes them for the replay.
typed() {
  local text=$1 part
  printf '%s' "$text" >>"$work/keys"
  while [ -n "$text" ]; do
    part=${text%%$'\n'*}
    [ -n "$part" ] && DISPLAY=$display xdotool type --delay 20 -- "$part"
    if [ "$part" != "$text" ]; then
      DISPLAY=$display xdotool key Return
      text=${text#*$'\n'}
    else
      text=""
    fi
    sleep 0.05
  done
}

# The xterm's text area (inside its 2-pixel border), rows first to last of
# the screen from 1, against the replay's screen.png for the keys so far.
compare_screen() {
  local name=$1 rows=${2:-30}
  "$build/wavesynth-replay" "$work/keys" "$work/$name-replay" >/dev/null || fail "wavesynth-replay failed"
  convert "$work/$name-replay/screen.png" -crop "640x$((rows * 16))+0+0" +repage "$work/$name-expected.png"
  local differ=unknown
  for _ in $(seq 20); do
    DISPLAY=$display import -window "$window" "$work/$name-xterm.png"
    convert "$work/$name-xterm.png" -crop "640x$((rows * 16))+2+2" +repage "$work/$name-shown.png"
    differ="$(compare -metric AE -fuzz 1% "$work/$name-expected.png" "$work/$name-shown.png" null: 2>&1 || true)"
    if [ "$differ" = 0 ]; then
      echo "pictures check: $name: rows 1-$rows equal the replay's screen.png pixel for pixel"
      return 0
    fi
    sleep 0.5
  done
  fail "$name: $differ pixels of rows 1-$rows differ from the replay's screen.png"
}

# The start-up questions and three waves, each reply its default: the graph.
printf -v every_default '\n%.0s' $(seq 15)

# Two graphs in an xterm with a row to spare.
start_xterm 80x31 -ti vt340
typed "$every_default"
compare_screen first-graph
typed $' a\n\n45\n\nc\n'  # a fourth wave, a cosine with a phase
compare_screen second-graph
stop_xterm

# An xterm of exactly 80 x 30.
start_xterm 80x30 -ti vt340
typed "$every_default"
compare_screen graph-in-30-rows 29
stop_xterm

# An xterm without sixel, asked the same questions: only the prompt shows,
# on the first row, and nothing after it on that row (but the cursor, in
# column 31) or below it. The prompt is the 30 characters "HOW MANY RECS
# (600 Max.) <120>".
start_xterm 80x24
DISPLAY=$display import -window "$window" "$work/no-sixel.png"
[ "$(convert "$work/no-sixel.png" -crop 240x16+2+2 +repage -format '%[max]' info:)" != 0 ] ||
  fail "an xterm without sixel shows no prompt on its first row (no-sixel.png)"
convert "$work/no-sixel.png" -crop 392x16+250+2 +repage -format '%[max]' info: >"$work/no-sixel.ink"
[ "$(cat "$work/no-sixel.ink")" = 0 ] || fail "an xterm without sixel shows something after the first prompt (no-sixel.png)"
convert "$work/no-sixel.png" -crop 640x368+2+18 +repage -format '%[max]' info: >"$work/no-sixel.ink"
[ "$(cat "$work/no-sixel.ink")" = 0 ] || fail "an xterm without sixel shows something below the first prompt (no-sixel.png)"
echo "pictures check: an xterm without sixel shows the first prompt alone"
stop_xterm

# A terminal that answers nothing: script(1) with no one reading what the
# program asks. Keys come through a pipe that stays open.
run_unanswered() {  # name, then environment settings for wavesynth
  local name=$1
  shift
  rm -f "$work/keys.pipe"
  mkfifo "$work/keys.pipe"
  env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm "$@" \
    script -q -T "$work/$name.timing" -c "$build/wavesynth" "$work/$name.out" <"$work/keys.pipe" >/dev/null &
  exec 4>"$work/keys.pipe"
  sleep 1
  local i
  for i in $(seq 15); do printf '\r' >&4; sleep 0.02; done
  sleep 1
  printf ' q\r' >&4  # past "Hit any key", then Q
  exec 4>&-
  wait $! || true
}
# The bytes after the given ones up to the first prompt, and the seconds
# between the output that holds them and the one that shows the prompt.
count() { grep -aoF -- "$2" "$work/$1.out" | wc -l; }

run_unanswered unanswered
[ "$(count unanswered $'\e[16t\e[c')" = 1 ] || fail "the questions were not asked once"
after="$(sed -n 's/.*\x1b\[16t\x1b\[c\(.*\)HOW MANY RECS.*/\1/p' "$work/unanswered.out" | head -n1)"
case "$after" in
  *$'\e[2J'*) ;;
  *) fail "the screen is not cleared between the questions and the first prompt" ;;
esac
# script's timing: the delay before each piece of output, and its length;
# the wait that matters is the one after the piece that ends the questions.
header=$(head -n1 "$work/unanswered.out" | wc -c)
asked=$(($(grep -aobF $'\e[c' "$work/unanswered.out" | head -n1 | cut -d: -f1) - header))
waited="$(awk -v at="$asked" '{ if (found) { print $1; exit } bytes += $2; if (bytes > at) found = 1 }' "$work/unanswered.timing")"
awk -v w="$waited" 'BEGIN { exit !(w >= 0.15 && w < 1.5) }' ||
  fail "the first prompt came $waited s after the questions, not after the time-out"
echo "pictures check: a terminal that answers nothing gets the first prompt ${waited} s after the questions, on a cleared screen"
[ "$(count unanswered $'\eP')" = 0 ] && [ "$(count unanswered $'\e_G')" = 1 ] ||
  fail "a terminal that answers nothing got pictures"

run_unanswered symbols WAVESYNTH_GRAPHICS=symbols
[ "$(count symbols $'\e[c')" = 0 ] || fail "WAVESYNTH_GRAPHICS=symbols: the terminal was asked"
[ "$(count symbols $'\eP')" = 0 ] && [ "$(count symbols $'\e_G')" = 0 ] || fail "WAVESYNTH_GRAPHICS=symbols drew pictures"
run_unanswered sixel WAVESYNTH_GRAPHICS=sixel
[ "$(count sixel $'\eP0;1;0q')" -ge 1 ] || fail "WAVESYNTH_GRAPHICS=sixel drew no sixel picture"
run_unanswered kitty WAVESYNTH_GRAPHICS=kitty
[ "$(count kitty $'\e_Ga=T')" -ge 1 ] || fail "WAVESYNTH_GRAPHICS=kitty drew no picture"
echo "pictures check: WAVESYNTH_GRAPHICS=symbols asks nothing; sixel and kitty draw in their protocol"

echo "pictures check: passed"
