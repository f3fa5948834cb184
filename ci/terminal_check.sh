#!/usr/bin/env bash
# The terminal frontend as a person uses it: bash ci/terminal_check.sh BUILD_DIR
#
# Runs BUILD_DIR/wavesynth with no display, in a shell in a detached tmux
# session of 100 x 35, and types a whole session with send-keys: the
# start-up replies 120, 2 and 1, two wave rows, a key at "Hit any key", an L
# command (harmonics only), a D command and Q. After every reply it reads the
# pane with capture-pane and waits until it shows what wavesynth-replay
# shows for the same keys (screen.txt): in the text mode every cell; under
# the graph every cell that holds a character, the others being pictures
# (block symbols or blanks). The typing cursor must stand where the reply is
# typed, and be hidden at "Hit any key". Checks too that
#   - a program waiting at a reply uses at most 1 % of one core;
#   - after Q the exit status is 0, the pane has left the alternate screen,
#     shows the shell prompt again, its cursor is shown, and `stty -a` reads
#     as before the run;
#   - a terminal too small for the screen shows a request to enlarge it,
#     and the screen again once it is enlarged;
#   - in an 80 x 24 terminal a whole session runs through a view that shows
#     the cursor's row and the rows last written (every prompt), and a
#     terminal's answers arriving among the keys are no keys; after the end
#     one line on standard error says that 30 rows show the whole graph;
#   - Ctrl+C and Ctrl+\ leave "*Break*" on the normal screen, and a fault's
#     report (Overflow, "Hit any key to return to system") stays there too;
#   - TERM=dumb, TERM unset and output to a file each give a one-line
#     message, exit status 1, and no escape sequence;
#   - editing keys as tmux sends them (arrows, Home, End, Ins, Del, Backspace,
#     Ctrl+Left, a lone Esc, Ctrl+A typed as a character) edit a reply as the
#     same keys do in the replay;
#   - Ctrl+\ (the stand-in for Ctrl+Break) and Ctrl+C in a reply end the run
#     with status 0, a fault report with status 1 after its key, each with
#     the terminal restored;
#   - SIGTERM, SIGHUP, SIGINT and SIGSEGV sent while the program waits at a
#     prompt end it by that signal with the terminal restored, and the keys
#     read before are in its --record file;
#   - --terminal runs in the terminal though a display is named, and the
#     --record file of the whole session replays to its last screen;
#   - what terminals send is never typed: the start-up answers as xterm
#     gives them by default (35 bytes), longer, absurd, byte by byte and
#     late, and strings of every kind, mouse reports and long sequences
#     among the keys of a whole session (ci/terminal_answers.py plays the
#     terminal); the pictures as the answers say;
#   - no signal leaves the terminal raw: a stop or SIGTERM in the middle of
#     a sixel picture closes it before the terminal is handed back, and
#     after fg the screen is taken again with no piece of the picture; a
#     --record whose reader goes away (SIGPIPE) or that reaches ulimit -f
#     inside a {Left*N} rewrite (SIGXFSZ) ends in one line and status 1,
#     the file a whole script (ci/terminal_signals.py runs its own
#     job-control shell);
#   - the first prompt never waits for the sound device: it is shown while
#     the device cannot open (SDL's disk driver writing into a named pipe
#     that no one reads yet), and the device plays once it can
#     (ci/first_prompt.py). The seconds the prompt took are printed;
#   - --hear sounds each graph's wave after its beep, through SDL's disk
#     audio driver frame for frame as wavesynth-replay --sound writes it, a
#     redrawing cutting it short with a fade; a wave of 20 kHz or more is
#     left out and named on standard error after the session; without a
#     sound device --hear changes nothing (ci/terminal_hearing.py).
set -euo pipefail

build="$(cd "${1:?usage: ci/terminal_check.sh BUILD_DIR}" && pwd)"
command -v tmux >/dev/null || { echo "terminal check: tmux is missing (scripts/bootstrap ci)"; exit 1; }
for program in wavesynth wavesynth-replay; do
  [ -x "$build/$program" ] || { echo "terminal check: $build/$program is missing"; exit 1; }
done

# No display: the program must choose the terminal.
unset DISPLAY WAYLAND_DISPLAY
export LANG=C.UTF-8 LC_ALL=C.UTF-8
columns=100
rows=35
timeout=60
# What a picture cell may show.
blocks='▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐░▒▓▔▕▖▗▘▙▚▛▜▝▞▟'

work="$(mktemp -d)"
socket="wavesynth-check-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
finish() {
  local status=$?
  tmx kill-server 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "terminal check: FAILED; captures, keys and expected screens are in $work"
  else
    rm -rf "$work"
  fi
}
trap finish EXIT

fail() {
  echo "terminal check: $*"
  exit 1
}

# The pane as text, every line padded to the pane's width.
capture() {
  local line
  tmx capture-pane -p -t check | while IFS= read -r line; do
    printf '%s%*s\n' "$line" $((columns - ${#line})) ''
  done
}

pane() { tmx display-message -p -t check "$1"; }

# Waits until the command succeeds; fails with the description after the
# time-out.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# The replay of the keys so far: screen.txt and state.json in $work/expected.
replay() {
  rm -rf "$work/expected"
  "$build/wavesynth-replay" "$work/keys" "$work/expected" >/dev/null ||
    fail "wavesynth-replay refused the keys"
  mode=$(sed -n 's/^  "mode": "\(.*\)",$/\1/p' "$work/expected/state.json")
  cursor_row=$(sed -n '/"cursor"/,/}/s/^ *"row": \([0-9]*\).*/\1/p' "$work/expected/state.json")
  cursor_column=$(sed -n '/"cursor"/,/}/s/^ *"column": \([0-9]*\).*/\1/p' "$work/expected/state.json")
  [ "$cursor_column" -gt 80 ] && cursor_column=80
  return 0
}

# True when the pane's rows top.. show the expected screen's rows first..
# (as many as the pane shows); a mark of hidden rows (▲ ▼) may stand in the
# last column of the first or the last of them. The mismatch is described
# in $work/mismatch.
rows_match() {
  local top=$1 first=$2 shown=$3 left=$4
  local r c line cell wanted expected_cell outside
  for ((r = top; r < top + shown; r++)); do
    line=${got[r]:-}
    outside="${line:0:left}${line:left+80}"
    [ -z "${outside// /}" ] || { echo "row $((r + 1)) has something beside the screen" >"$work/mismatch"; return 1; }
    wanted=${want[r - top + first]}
    for ((c = 0; c < 80; c++)); do
      cell=${line:left+c:1}
      expected_cell=${wanted:c:1}
      if ((c == 79)); then
        ((r == top)) && [ "$cell" = ▲ ] && continue
        ((r == top + shown - 1)) && [ "$cell" = ▼ ] && continue
      fi
      case "$expected_cell" in
        ' ' | $'\uFFFD')
          # In the text mode a blank; under the graph a picture: blank, or a
          # block symbol.
          [ "$cell" = ' ' ] && continue
          [ "$mode" = graphics ] && [[ "$blocks" == *"$cell"* ]] && continue ;;
        *) [ "$cell" = "$expected_cell" ] && continue ;;
      esac
      printf 'row %d column %d: want |%s| got |%s|\n  want |%s|\n  got  |%s|\n' "$((r - top + first + 1))" \
        "$((c + 1))" "$expected_cell" "$cell" "$wanted" "${line:left:80}" >"$work/mismatch"
      return 1
    done
  done
  return 0
}

# True when the pane shows the expected screen: centred in the pane, or,
# where the pane has fewer rows than the screen, the part of it that holds
# the cursor's row.
shows_expected() {
  local screen_rows=25
  [ "$mode" = graphics ] && screen_rows=30
  local shown=$((rows < screen_rows ? rows : screen_rows))
  local top=$(((rows - shown) / 2)) left=$(((columns - 80) / 2))
  local -a got want
  mapfile -t got < <(capture)
  mapfile -t want <"$work/expected/screen.txt"
  printf '%s\n' "${got[@]}" >"$work/capture.txt"
  : >"$work/mismatch"
  local r
  for ((r = 0; r < rows; r++)); do
    if ((r < top || r >= top + shown)) && [ -n "${got[r]// /}" ]; then
      echo "row $((r + 1)) outside the screen is not blank" >"$work/mismatch"
      return 1
    fi
  done
  # The first of the screen's rows shown: the one that puts the cursor's
  # row in the view, and matches.
  local first matched=""
  for ((first = 0; first <= screen_rows - shown; first++)); do
    ((cursor_row - 1 >= first && cursor_row - 1 < first + shown)) || continue
    if rows_match "$top" "$first" "$shown" "$left"; then
      matched=$first
      break
    fi
  done
  [ -n "$matched" ] || return 1
  # Where the reply is typed the cursor shows; at a key wait it is hidden.
  local flag x y
  IFS=, read -r flag x y < <(pane '#{cursor_flag},#{cursor_x},#{cursor_y}')
  if [ "$expect_cursor" = shown ]; then
    [ "$flag" = 1 ] && [ "$x" = $((left + cursor_column - 1)) ] && [ "$y" = $((top + cursor_row - 1 - matched)) ] ||
      { echo "cursor: want shown at row $cursor_row column $cursor_column, got flag $flag at x $x y $y" >"$work/mismatch"; return 1; }
  else
    [ "$flag" = 0 ] || { echo "cursor: want hidden, got shown" >"$work/mismatch"; return 1; }
  fi
  return 0
}

# Waits until the pane shows what the replay of every key so far shows.
expect_replay() {
  replay
  local deadline=$((SECONDS + timeout))
  until shows_expected; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      cat "$work/mismatch"
      fail "the pane does not show what wavesynth-replay shows after: $(tr '\n' '/' <"$work/keys")"
    fi
    sleep 0.1
  done
}

# Types keys (in key-script form: a line break is Enter) and compares.
step() {
  local text=$1
  expect_cursor=${2:-shown}
  printf '%s' "$text" >>"$work/keys"
  local part
  while [ -n "$text" ]; do
    part=${text%%$'\n'*}
    [ -n "$part" ] && tmx send-keys -t check -l -- "$part"
    if [ "$part" != "$text" ]; then
      tmx send-keys -t check Enter
      text=${text#*$'\n'}
    else
      text=""
    fi
  done
  expect_replay
}

# Presses a key by its tmux name, which the key script names as given, and
# compares: the terminal's own sequence for the key must give the same key.
press() {
  expect_cursor=shown
  tmx send-keys -t check "$1"
  printf '%s' "$2" >>"$work/keys"
  expect_replay
}

prompt_shown() { tmx capture-pane -p -t check | grep -q "^check\\$ *$"; }
alternate_screen() { [ "$(pane '#{alternate_on}')" = 1 ]; }
normal_screen() { [ "$(pane '#{alternate_on}')" = 0 ]; }
line_shown() { tmx capture-pane -p -t check | grep -qF -- "$1"; }

# Starts a run from the shell prompt: the terminal's settings are noted
# before and after it, and its exit status printed. The run is in a
# non-interactive shell, which goes on after a program ended by SIGINT.
start_run() {  # name, what goes before the program (env ...), its options
  local name=$1 before=$2
  shift 2
  : >"$work/keys"
  tmx send-keys -t check -l -- "bash -c 'stty -a >$work/$name.before; $before $build/wavesynth $* 2>$work/$name.log; echo \"exit status \$?\"; stty -a >$work/$name.after'"
  tmx send-keys -t check Enter
  wait_until "wavesynth to take the terminal (no display; did a window open instead?)" alternate_screen
}

# The run has ended with the status, and the terminal is as before it; the
# arguments after it are lines the normal screen must show.
check_restored() {
  local name=$1 status=$2 shown
  shift 2
  wait_until "the exit status $status of the $name run" line_shown "exit status $status"
  line_shown "exit status $status" || fail "$name: wrong exit status: $(tmx capture-pane -p -t check | grep 'exit status')"
  normal_screen || fail "$name: the pane is still in the alternate screen"
  for shown in "$@"; do
    line_shown "$shown" || fail "$name: the normal screen does not show $shown"
  done
  [ "$(pane '#{cursor_flag}')" = 1 ] || fail "$name: the cursor stays hidden"
  wait_until "the shell prompt after the $name run" prompt_shown
  wait_until "stty -a after the $name run" test -s "$work/$name.after"
  cmp -s "$work/$name.before" "$work/$name.after" ||
    fail "$name: the terminal's settings differ after the run: $(diff "$work/$name.before" "$work/$name.after" | tr '\n' ' ')"
  tmx send-keys -t check -l -- "clear"
  tmx send-keys -t check Enter
  wait_until "a clear screen" sh -c "! tmux -L '$socket' capture-pane -p -t check | grep -q 'exit status'"
  echo "terminal check: $name: exit status $status, terminal restored"
}

# The process time (user + system, in clock ticks) the program has used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

program_pid() { pgrep -t "$(pane '#{pane_tty}' | sed 's|^/dev/||')" -x wavesynth; }

tmx new-session -d -x "$columns" -y "$rows" -s check \
  "env PS1='check\$ ' bash --norc --noprofile -i"
wait_until "the shell prompt" prompt_shown
tmx send-keys -t check -l -- "ulimit -c 0"
tmx send-keys -t check Enter

# A whole session, in the terminal by --terminal though a display is named,
# and recorded.
start_run session "env DISPLAY=:999" --terminal --record "$work/session.rec"
step ""
step $'120\n'
pid=$(program_pid) || fail "cannot find the program's process"
before=$(cpu_ticks "$pid")
sleep 2
used=$(($(cpu_ticks "$pid") - before))
# 2 seconds are 200 ticks at 100 a second: 1 % is 2 ticks.
[ "$used" -le 2 ] || fail "waiting at a reply used $used clock ticks in 2 s (more than 1 % of a core)"
echo "terminal check: waiting at a reply used $used clock ticks in 2 s"
step $'2\n'
step $'1\n'
step $'1\n0\na\ns\n'
step $'3\n45\nm\n0.5\n'
step $'c\n' hidden             # the graph, and "Hit any key"
echo "terminal check: the graph shows what wavesynth-replay draws"
step ' '                       # the wave table and the menu under the graph
step $'l\n'
step $'h\n' hidden
step ' '
step $'d\n'
step $'1\n' hidden
step ' '
printf 'q\n' >>"$work/keys"
tmx send-keys -t check -l -- q
tmx send-keys -t check Enter
check_restored session 0
# The recording replays to what the keys typed replay to.
"$build/wavesynth-replay" "$work/keys" "$work/session-typed" >/dev/null
"$build/wavesynth-replay" "$work/session.rec" "$work/session-recorded" >/dev/null ||
  fail "the --record file does not replay"
for file in screen.txt state.json screen.png; do
  cmp -s "$work/session-typed/$file" "$work/session-recorded/$file" ||
    fail "the --record file replays to another $file"
done
echo "terminal check: the --record file replays to the session's last screen"

# Editing keys as the terminal sends them, a typed control character shown
# as its picture, a lone Esc; then Ctrl+\ (the stand-in for Ctrl+Break).
start_run editing ""
step '7'
# Too small a terminal asks to be enlarged, and the keys typed meanwhile
# wait; enlarged again, it shows the screen with them.
tmx resize-window -t check -x 70 -y 5
wait_until "the request to enlarge the terminal" line_shown "80 x 6 needed, 70 x 5 here: please enlarge the terminal"
tmx send-keys -t check -l -- '8'
tmx resize-window -t check -x "$columns" -y "$rows"
printf '8' >>"$work/keys"
expect_replay
press C-a '{Ctrl+A}'
press Left '{Left}'
press Home '{Home}'
press IC '{Ins}'
step '45'
press DC '{Del}'
press End '{End}'
press BSpace '{Backspace}'
press C-Left '{Ctrl+Left}'
press Escape '{Esc}'
step '600'
press C-b '{Ctrl+B}'
tmx send-keys -t check 'C-\'
printf '{Ctrl+Break}' >>"$work/keys"
check_restored editing 0 '*Break*'

# Ctrl+C in a reply.
start_run ctrl-c ""
step '12'
tmx send-keys -t check C-c
check_restored ctrl-c 0 '*Break*'

# A fault report ends the run with status 1 after a key; keys typed during
# its pause are forgotten, so a key is pressed until one is taken. The
# report stays on the normal screen, above the shell's next prompt.
start_run fault ""
step $'\n2\n'
step $'1E40\n' hidden
key_taken() { line_shown "exit status" || { tmx send-keys -t check -l -- ' '; false; }; }
wait_until "the fault report to take a key" key_taken
check_restored fault 1 Overflow "Hit any key to return to system"
[ ! -s "$work/fault.log" ] || fail "fault: a 35-row terminal was told of a cut graph: $(cat "$work/fault.log")"

# Ended from outside while waiting at a prompt.
for signal in TERM HUP INT SEGV; do
  start_run "$signal" "" --record "$work/$signal.rec"
  step '12'
  pid=$(program_pid) || fail "cannot find the program's process"
  kill "-$signal" "$pid"
  status=$((128 + $(kill -l "$signal")))
  # A sanitizer's build reports the crash itself and exits with 1.
  if [ "$signal" = SEGV ]; then
    wait_until "the SEGV run to end" line_shown "exit status"
    grep -q Sanitizer "$work/$signal.log" && status=1
  fi
  check_restored "$signal" "$status"
  # The keys read before the end are in the record.
  [ "$(cat "$work/$signal.rec")" = 12 ] || fail "$signal: the record holds '$(cat "$work/$signal.rec")'"
done

# An 80 x 24 terminal, the size most terminals open at: a whole session
# through the view, which shows the cursor's row and what was written last
# (every prompt), the keys never held back. Answers a terminal sends to the
# program's questions, arriving in the middle of a reply, are no keys.
tmx resize-window -t check -x 80 -y 24
columns=80
rows=24
start_run small ""
step ""
step $'600\n3\n1\n'
step $'1\n0\na\ns\n2\n30\na\nc\n'
step $'5\n-45\nm\n0.4\n'
step $'\n' hidden              # the graph, and "Hit any key"
step ' '                       # the wave table and the menu under the graph
tmx send-keys -t check -l -- "m"$'\e_Gi=31;OK\e\\\e[?62;4c\e[6;16;8t'
printf 'm' >>"$work/keys"
step $'\n2\n'
step $'\n90\n\n\n' hidden
step ' '
step $'a\n\n\n\n\n' hidden
step ' '
printf 'q\n' >>"$work/keys"
tmx send-keys -t check -l -- q
tmx send-keys -t check Enter
check_restored small 0
# That 30 rows show the whole graph is said once, after the end.
grep -qxF "wavesynth: the graph was cut to this terminal's 24 rows; 30 rows show all of it" \
  "$work/small.log" && [ "$(wc -l <"$work/small.log")" = 1 ] ||
  fail "small: the cut graph is not told of in one line: $(cat "$work/small.log")"
echo "terminal check: an 80 x 24 terminal is told once that 30 rows show the whole graph"
tmx resize-window -t check -x 100 -y 35
columns=100
rows=35

# Where the program cannot run in the terminal it says why in one line,
# writes nothing else to the terminal and exits with status 1.
refused() {  # what is wrong, the message wanted, the command
  local what=$1 message=$2
  shift 2
  local status=0
  "$@" >"$work/refused.out" 2>&1 || status=$?
  [ "$status" = 1 ] || fail "$what: exit status $status, not 1"
  grep -qF -- "$message" "$work/refused.out" || fail "$what: no message \"$message\": $(cat -v "$work/refused.out")"
  ! grep -q $'\x1b' "$work/refused.out" || fail "$what: escape sequences written: $(cat -v "$work/refused.out")"
  echo "terminal check: $what: $(grep -F -- "$message" "$work/refused.out" | tr -d '\r')"
}
# The program's output on a terminal of its own, without script(1)'s first
# and last lines.
in_terminal() {
  local rc=0
  script -q -e -c "$*" "$work/typescript" >/dev/null </dev/null || rc=$?
  sed '1d;$d' "$work/typescript"
  return "$rc"
}
refused "TERM=dumb" "cannot place its cursor" in_terminal env TERM=dumb "$build/wavesynth"
refused "TERM unset" "TERM is not set" in_terminal env -u TERM "$build/wavesynth"
refused "output to a file" "standard output is not a terminal" \
  in_terminal "$build/wavesynth >$work/out.txt"

# What a terminal sends among the keys is no key, and absurd answers show no
# pictures.
python3 "$(dirname "$0")/terminal_answers.py" "$build/wavesynth" "$work" ||
  fail "a terminal's answers or strings were typed, or the pictures are not as they say"

# Stops, signals and failed writes in the middle of things.
python3 "$(dirname "$0")/terminal_signals.py" "$build/wavesynth" "$build/wavesynth-replay" "$work" ||
  fail "a signal or a failed write left the terminal or the record as it must not"

# The wave heard (ci/terminal_hearing.py runs its own pseudo-terminal).
/usr/bin/python3 "$(dirname "$0")/terminal_hearing.py" "$build/wavesynth" "$build/wavesynth-replay" "$work" ||
  fail "--hear did not sound the waves as the runner's --sound has them"

# The first prompt, with a sound device that cannot open till it is let
# (ci/first_prompt.py runs the program in a pseudo-terminal of its own).
shown="$(python3 "$(dirname "$0")/first_prompt.py" "$build/wavesynth")" ||
  fail "the first prompt waits for the sound device, or the device never opened"
echo "terminal check: the first prompt came before the sound device opened ($shown s after the start)"

echo "terminal check: passed"
