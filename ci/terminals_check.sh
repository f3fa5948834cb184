#!/usr/bin/env bash
# Real terminals as people start them: bash ci/terminals_check.sh BUILD_DIR
#
# Under a virtual X display, runs BUILD_DIR/wavesynth --terminal in
#   - xterm with Debian's defaults (no -ti, its default font, 80 x 24);
#   - xterm -ti vt340 -fn 8x16, which shows sixel pictures;
#   - mlterm (sixel);
#   - kitty, drawn by Mesa's software OpenGL, 80 x 24 (its own default size
#     is narrower than 80 columns), which shows the graphics protocol;
#   - tmux inside a default xterm (a pane of 80 x 23 over its status line);
#   - GNU screen inside a default xterm;
# each first with a calibration screen, which finds the terminal's grid
# from two red cells (the first and the last). For each it checks that
#   - no key is recorded at the start (--record), whatever the terminal
#     answered, and the first row holds the first prompt and nothing after
#     it, and no other cell has anything;
#   - a session typed with xdotool (every start-up reply its default, a key
#     at "Hit any key", Ins at the menu, then Q) is recorded exactly as
#     typed, and the program's exit status is 0;
#   - at "Hit any key" the graph equals wavesynth-replay's screen.png
#     (terminals with pictures: each 8 x 16 cell scaled to the terminal's
#     cell, within the sixel level rounding) or its screen.txt's cells
#     (the others: xterm's read by a print key of its own, tmux's with
#     capture-pane, screen's with hardcopy);
#   - at the menu the cursor is seen: screenshots before and after Ins
#     (which turns the cursor from a line into a half block) differ, in one
#     cell only.
# Prints the seconds each terminal took. WAVESYNTH_TERMINALS, a list of the
# names above (xterm xterm-vt340 mlterm kitty tmux screen), checks only
# those.
set -euo pipefail

build="$(cd "${1:?usage: ci/terminals_check.sh BUILD_DIR}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xterm mlterm kitty tmux screen xdotool import python3; do
  command -v "$tool" >/dev/null ||
    { echo "terminals check: $tool is missing (scripts/bootstrap ci installs it)"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
term_pid=""
finish() {
  local status=$?
  [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null || true
  tmux -L "wavesynth-terminals-$$" kill-server 2>/dev/null || true
  screen -S "wavesynth-terminals-$$" -X quit >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "terminals check: FAILED; screenshots, keys and expected screens are in $work"
  else
    rm -rf "$work"
  fi
}
trap finish EXIT

fail() { echo "terminals check: $*"; exit 1; }
# Debian's Python, which has numpy and PIL from its packages.
shots() { /usr/bin/python3 "$here/terminal_shots.py" "$@"; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
# kitty draws with OpenGL: Mesa's software renderer under Xvfb.
export LIBGL_ALWAYS_SOFTWARE=1

# shellcheck source=ci/xvfb.bash
source "$(dirname "$0")/xvfb.bash"
start_xvfb 1280x1024x24
export DISPLAY="$display"

# What runs inside the terminal: the calibration screen (black, with a
# red first and last cell, told from a terminal's light border, drawn cell by cell, since GNU screen erases
# in the terminal's own colours), or wavesynth with its exit status kept.
cat >"$work/inside.sh" <<'EOF'
name=$1 what=$2 work=$3 build=$4
if [ "$what" = calibrate ]; then
  stty size >"$work/$name.size"
  read -r rows columns <"$work/$name.size"
  printf '\033[?25l\033[48;5;16m\033[H'
  line=$(printf '%*s' "$columns" '')
  for r in $(seq "$rows"); do printf '\033[%d;1H%s' "$r" "$line"; done
  printf '\033[1;1H\033[48;5;196m \033[%d;%dH \033[48;5;16m' "$rows" "$columns"
  exec sleep 600
fi
"$build/wavesynth" --terminal --record="$work/$name.keys"
echo $? >"$work/$name.status"
EOF

# Starts the terminal of that name with the command inside it.
start_terminal() {
  local name=$1 what=$2
  local inside="sh $work/inside.sh $name $what $work $build"
  case "$name" in
    # exec: the terminal is the process started in the background.
    # Its defaults, and a key of its own that writes its screen's text to
    # a file (Ctrl+Shift+F12, which the program never sees).
    xterm) exec xterm -xrm "*printFileImmediate: $work/xterm-print" -xrm '*printModeImmediate: 0' \
      -xrm '*VT100.translations: #override Ctrl Shift<Key>F12: print-immediate()' -e "$inside" ;;
    xterm-vt340) exec xterm -ti vt340 -fn 8x16 -e "$inside" ;;
    mlterm) exec mlterm -e sh -c "$inside" ;;
    kitty) exec kitty --config NONE -o remember_window_size=no -o initial_window_width=80c \
      -o initial_window_height=24c sh -c "$inside" ;;
    tmux) exec xterm -e tmux -L "wavesynth-terminals-$$" -f /dev/null new-session "$inside" ;;
    screen) exec xterm -e screen -S "wavesynth-terminals-$$" sh -c "$inside" ;;
  esac >"$work/$name-$what.log" 2>&1 &
  term_pid=$!
  local selector=(--pid "$term_pid")
  # kitty's window belongs to a process of its own.
  [ "$name" = kitty ] && selector=(--class kitty)
  window="$(timeout 30 xdotool search --sync --onlyvisible "${selector[@]}" | head -n1)" ||
    fail "$name: no window appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

stop_terminal() {
  kill "$term_pid" 2>/dev/null || true
  wait "$term_pid" 2>/dev/null || true
  term_pid=""
  tmux -L "wavesynth-terminals-$$" kill-server 2>/dev/null || true
  screen -S "wavesynth-terminals-$$" -X quit >/dev/null 2>&1 || true
  # kitty's window may outlive the process started.
  for _ in $(seq 50); do
    xdotool search --onlyvisible --class kitty >/dev/null 2>&1 || break
    sleep 0.1
  done
}

# A screenshot once the window has stopped changing, but for a blinking
# cursor: the same as one of the two before it.
settled_shot() {
  local out=$1 _
  import -window "$window" "$work/before-1.png"
  sleep 0.3
  import -window "$window" "$work/before-2.png"
  for _ in $(seq 40); do
    sleep 0.3
    import -window "$window" "$out"
    cmp -s "$out" "$work/before-1.png" || cmp -s "$out" "$work/before-2.png" && return 0
    mv "$work/before-2.png" "$work/before-1.png"
    cp "$out" "$work/before-2.png"
  done
}

# Settled screenshots into the file until the check of it (terminal_shots.py
# arguments, SHOT standing for the file) passes, for up to 20 s: the program
# may still be starting or drawing.
until_shown() {
  local out=$1 deadline=$((SECONDS + 20)) arg
  shift
  local args=()
  while :; do
    settled_shot "$out"
    args=()
    for arg in "$@"; do [ "$arg" = SHOT ] && args+=("$out") || args+=("$arg"); done
    shots "${args[@]}" >"$work/shots.out" && { cat "$work/shots.out"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || { cat "$work/shots.out"; return 1; }
  done
}

# Types keys (key-script text: a line break is Enter) and notes them.
typed() {
  local text=$1 part
  printf '%s' "$text" >>"$work/$name.typed"
  while [ -n "$text" ]; do
    part=${text%%$'\n'*}
    [ -n "$part" ] && xdotool type --delay 30 -- "$part"
    if [ "$part" != "$text" ]; then
      xdotool key Return
      text=${text#*$'\n'}
    else
      text=""
    fi
    sleep 0.05
  done
}

printf -v every_default '\n%.0s' $(seq 15)

check_terminal() {
  name=$1
  local started=$SECONDS
  # The grid.
  start_terminal "$name" calibrate
  for _ in $(seq 100); do [ -s "$work/$name.size" ] && break; sleep 0.1; done
  read -r rows columns <"$work/$name.size" || fail "$name: the calibration gave no size"
  [ "$columns" = 80 ] || fail "$name: $columns columns, not 80"
  grid="$(until_shown "$work/$name-grid.png" grid SHOT "$rows" "$columns")" ||
    fail "$name: no calibration cells seen ($name-grid.png)"
  stop_terminal

  : >"$work/$name.typed"
  start_terminal "$name" run
  for _ in $(seq 100); do [ -e "$work/$name.keys" ] && break; sleep 0.1; done
  until_shown "$work/$name-start.png" first-row SHOT "$grid" "$rows" ||
    fail "$name: the first screen is not the first prompt alone ($name-start.png)"
  [ ! -s "$work/$name.keys" ] ||
    fail "$name: keys recorded at the start: $(od -c "$work/$name.keys" | head -n3)"

  typed "$every_default"
  "$build/wavesynth-replay" "$work/$name.typed" "$work/$name-replay" >/dev/null ||
    fail "$name: wavesynth-replay failed"
  case "$name" in
    xterm-vt340 | mlterm | kitty)
      until_shown "$work/$name-graph.png" graph SHOT "$grid" "$rows" "$work/$name-replay/screen.png" ||
        fail "$name: the graph is not the replay's screen.png ($name-graph.png)" ;;
    xterm)
      settled_shot "$work/$name-graph.png"
      xdotool key ctrl+shift+F12
      for _ in $(seq 30); do compgen -G "$work/xterm-print*" >/dev/null && break; sleep 0.1; done
      sleep 0.2
      cat "$work"/xterm-print* >"$work/$name-graph.txt" 2>/dev/null || true
      shots text "$work/$name-graph.txt" "$rows" "$work/$name-replay/screen.txt" ||
        fail "$name: the graph is not the replay's screen.txt" ;;
    tmux)
      settled_shot "$work/$name-graph.png"
      tmux -L "wavesynth-terminals-$$" capture-pane -p >"$work/$name-graph.txt"
      shots text "$work/$name-graph.txt" "$rows" "$work/$name-replay/screen.txt" ||
        fail "$name: the graph is not the replay's screen.txt" ;;
    screen)
      settled_shot "$work/$name-graph.png"
      screen -S "wavesynth-terminals-$$" -X hardcopy "$work/$name-graph.txt"
      for _ in $(seq 30); do [ -s "$work/$name-graph.txt" ] && break; sleep 0.1; done
      shots text "$work/$name-graph.txt" "$rows" "$work/$name-replay/screen.txt" low-bytes ||
        fail "$name: the graph is not the replay's screen.txt" ;;
  esac

  # The menu: the cursor as a line, then, after Ins, as a half block.
  typed " "
  settled_shot "$work/$name-menu-0.png"
  local menu_shots=("$work/$name-menu-0.png") i
  for i in 1 2 3; do
    sleep 0.2
    import -window "$window" "$work/$name-menu-$i.png"
    menu_shots+=("$work/$name-menu-$i.png")
  done
  xdotool key Insert
  printf '{Ins}' >>"$work/$name.typed"
  for i in 4 5 6 7; do
    sleep 0.2
    import -window "$window" "$work/$name-menu-$i.png"
    menu_shots+=("$work/$name-menu-$i.png")
  done
  shots cursor "$grid" "${menu_shots[@]}" || fail "$name: no cursor seen at the menu"

  typed $'Q\n'
  for _ in $(seq 100); do [ -s "$work/$name.status" ] && break; sleep 0.1; done
  [ "$(cat "$work/$name.status" 2>/dev/null)" = 0 ] ||
    fail "$name: exit status $(cat "$work/$name.status" 2>/dev/null || echo none) after Q"
  cmp -s "$work/$name.keys" "$work/$name.typed" ||
    fail "$name: the record file is not the keys typed: $(od -c "$work/$name.keys" | head -n4)"
  stop_terminal
  echo "terminals check: $name: passed in $((SECONDS - started)) s"
}

for terminal in ${WAVESYNTH_TERMINALS:-xterm xterm-vt340 mlterm kitty tmux screen}; do
  check_terminal "$terminal"
done
echo "terminals check: passed"
