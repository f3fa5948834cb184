#!/usr/bin/env bash
# The window frontend as a person uses it: bash ci/window_check.sh BUILD_DIR
#
# Starts a virtual X display, runs BUILD_DIR/wavesynth in it and types a
# whole session with xdotool: the start-up defaults, three waves with a phase
# and a cosine, a key at "Hit any key", an M command that edits a reply with
# Home, Ins and Del, and Q. Checks that
#   - the window shows, pixel for pixel, what wavesynth-replay draws for the
#     same keys at each "Hit any key" (the window is resized first, so that
#     the picture is magnified and letterboxed);
#   - a program waiting at a reply uses at most 1 % of one core;
#   - each graph beeps (2048 Hz for half a tick), read from SDL's disk audio;
#   - the keys of a PC keyboard edit a reply as the replay's key script says;
#   - Q ends the program with exit status 0, and so do Ctrl+C and Ctrl+Break
#     in a reply, and SDL's quit event (closing the window, here SIGTERM);
#   - a fault's report shows (the text screen, letterboxed) and its key ends
#     the program with exit status 1, as closing the window during it does;
#   - --record writes the keys read, which replay to the session's end;
#   - --fullscreen takes the whole desktop and shows the screen at the
#     largest whole factor, centred on black, with a window manager and
#     without one;
#   - the window has its icon, 64 x 64;
#   - a window destroyed from outside (xdotool windowclose) ends the program
#     with exit status 1 and nothing printed;
#   - without any sound device, a refused key flashes the window's border;
#   - Print Screen saves the screen as it stands in the current folder,
#     pixel for pixel the replay's screen.png of the keys typed, as
#     wavesynth-YYYYMMDD-HHMMSS.png (a second press in the same second
#     takes another name), the program never seeing the key; the title
#     names the file for a few seconds; a folder that is gone is said in
#     the title and on standard error, and the program goes on;
#     Ctrl+Print Screen saves nothing;
#   - --hear sounds each graph's wave after its beep, read from SDL's disk
#     audio frame for frame as wavesynth-replay --sound writes it, a
#     redrawing cutting it short with a fade (ci/heard_sound.py); a wave of
#     20 kHz or more is left out and named on standard error, and without a
#     sound device --hear changes nothing.
set -euo pipefail

build="$(cd "${1:?usage: ci/window_check.sh BUILD_DIR}" && pwd)"
for tool in Xvfb xdotool xprop xwininfo matchbox-window-manager import convert compare identify od; do
  command -v "$tool" >/dev/null ||
    { echo "window check: $tool is missing (scripts/bootstrap ci installs it)"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
wm_pid=""
finish() {
  local status=$?
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "window check: FAILED; screenshots, keys and the program's output are in $work"
    [ -f "$work/app.log" ] && sed 's/^/  wavesynth: /' "$work/app.log" | tail -20
  else
    rm -rf "$work"
  fi
}
trap finish EXIT

fail() { echo "window check: $*"; exit 1; }

# Under LeakSanitizer: the D-Bus library SDL uses keeps an allocation to the
# end, which is not the program's leak.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# shellcheck source=ci/xvfb.bash
source "$(dirname "$0")/xvfb.bash"
start_xvfb 1600x1200x24
export DISPLAY="$display"

# The keys go both to the window (xdotool) and to a key script for
# wavesynth-replay, which draws what the window must show.
: >"$work/keys"
typed() {  # literal text
  xdotool type --delay 30 -- "$1"
  printf '%s' "$1" >>"$work/keys"
}
press() {  # X key names
  local key
  for key in "$@"; do
    xdotool key --delay 30 "$key"
    case "$key" in
      Return) printf '\n' ;;
      space) printf ' ' ;;
      Home | KP_Home) printf '{Home}' ;;
      End) printf '{End}' ;;
      Left) printf '{Left}' ;;
      BackSpace) printf '{Backspace}' ;;
      Tab) printf '{Tab}' ;;
      F2) printf '{F2}' ;;
      ctrl+a) printf '{Ctrl+A}' ;;
      ctrl+Left) printf '{Ctrl+Left}' ;;
      alt+x) printf '{Alt+x}' ;;
      Insert) printf '{Ins}' ;;
      Delete) printf '{Del}' ;;
      ctrl+c) printf '{Ctrl+C}' ;;
      ctrl+Pause) printf '{Ctrl+Break}' ;;
      ctrl+Print) printf '{Ctrl+PrtSc}' ;;
      *) fail "no key script name for $key" ;;
    esac >>"$work/keys"
  done
}

# The program runs in a folder of its own, where Print Screen saves.
mkdir "$work/run"
start_app() {  # name, options; the audio driver is $audio_driver, the disk's if unset
  : >"$work/keys"
  (cd "${run_in:-$work/run}" && SDL_AUDIODRIVER=${audio_driver:-disk} SDL_DISKAUDIOFILE="$work/$1.raw" \
    exec "$build/wavesynth" "${@:2}") >"$work/app.log" 2>&1 &
  app_pid=$!
  window="$(timeout 60 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^wavesynth$' |
    head -n1)" || fail "no window titled wavesynth appeared"
  xdotool windowfocus --sync "$window"
}

# The window's picture: the screenshot cut to the letterboxed picture and
# reduced by the magnification, compared with the replay's screen.png.
compare_screen() {
  local name="$1" expected="$work/$1-replay/screen.png"
  "$build/wavesynth-replay" "$work/keys" "$work/$name-replay" || fail "wavesynth-replay failed"
  local picture_height
  picture_height="$(identify -format '%h' "$expected")"
  local differ="unknown" attempt
  # The program may still be drawing: look again for a while.
  for attempt in $(seq 120); do
    import -window "$window" "$work/$name-window.png"
    local width height scale shown_width shown_height
    read -r width height < <(identify -format '%w %h\n' "$work/$name-window.png")
    scale=$(( width / 640 < height / picture_height ? width / 640 : height / picture_height ))
    [ "$scale" -ge 1 ] || fail "window of ${width}x${height} is too small"
    shown_width=$((640 * scale))
    shown_height=$((picture_height * scale))
    convert "$work/$name-window.png" \
      -crop "${shown_width}x${shown_height}+$(( (width - shown_width) / 2 ))+$(( (height - shown_height) / 2 ))" \
      +repage -sample "640x${picture_height}!" "$work/$name-picture.png"
    differ="$(compare -metric AE "$expected" "$work/$name-picture.png" null: 2>&1 || true)"
    if [ "$differ" = "0" ]; then
      echo "window check: $name: the window shows the replay's screen, at ${scale}x in ${width}x${height}"
      return 0
    fi
    sleep 0.5
  done
  fail "$name: $differ pixels differ from the replay's screen.png"
}

# The keys --record wrote replay to what the keys typed replay to.
same_replay() {  # name, recorded key script
  "$build/wavesynth-replay" "$work/keys" "$work/$1-typed" || fail "wavesynth-replay failed"
  "$build/wavesynth-replay" "$2" "$work/$1-recorded" || fail "$1: the recording does not replay"
  local file
  for file in screen.txt state.json screen.png; do
    cmp -s "$work/$1-typed/$file" "$work/$1-recorded/$file" ||
      fail "$1: the recording replays to another $file"
  done
  echo "window check: $1: the --record file replays to the session's last screen"
}

# Processor time of the process, all its threads, in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$app_pid/stat" | awk '{print $12 + $13}'; }

wait_exit() {  # what ended, the exit status wanted
  local _
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "$1: the program did not end within 30 s"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, not $2"
  echo "window check: $1: exit status $status"
}

# Each run of the square wave in the disk audio: its length in samples and
# its frequency. The device plays silence (0) between tones.
tones() {
  od -An -v -td2 -w2 "$1" | awk -v rate=48000 '
    function report() { if (length_ > 0) printf "%d %.0f\n", length_, flips / 2 / (length_ / rate) }
    { s = $1 + 0
      if (s == 0) { report(); length_ = 0; next }
      if (length_ > 0 && (s > 0) != (last > 0)) flips++
      if (length_ == 0) flips = 1
      length_++; last = s }
    END { report() }'
}

start_app session --record "$work/session.rec"
# The icon comes just after the window shows: look again for a while.
for _ in $(seq 600); do
  xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' && break
  sleep 0.1
done
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64 x 64 icon"
echo "window check: the window has its icon"
# Moved to the corner, so that all of it is on the screen for screenshots.
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1500 1100
press Return Return Return                            # records, waves, cycles
press Return; typed 45; press Return Return Return    # wave 1: phase 45
press Return Return Return; typed C; press Return     # wave 2: a cosine
press Return; typed -30; press Return Return Return   # wave 3: phase -30
compare_screen first-graph

# Print Screen at "Hit any key": the screen saved, the key not the program's.
shots() { find "$work/run" -maxdepth 1 -name 'wavesynth-*.png' | sort; }
shots_are() { [ "$(shots | wc -l)" -eq "$1" ]; }
title() { xdotool getwindowname "$window"; }
wait_for() {  # what, command...
  local what=$1 _
  shift
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}
xdotool key Print
wait_for "Print Screen's picture" shots_are 1
shot="$(shots)"
[[ "$(basename "$shot")" =~ ^wavesynth-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "Print Screen saved $(basename "$shot")"
wait_for "the title to name $(basename "$shot")" sh -c "xdotool getwindowname $window | grep -qF 'saved $(basename "$shot")'"
differ="$(compare -metric AE "$work/first-graph-replay/screen.png" "$shot" null: 2>&1 || true)"
[ "$differ" = 0 ] || fail "Print Screen's picture: $differ pixels differ from the replay's screen.png"
echo "window check: Print Screen saved $(basename "$shot"), the replay's screen.png pixel for pixel; the title said so"
xdotool key Print Print
wait_for "two more pictures" shots_are 3
[ "$(shots | xargs -n1 basename | sort -u | wc -l)" -eq 3 ] || fail "Print Screen wrote over a picture"
cmp -s "$shot" "$(shots | tail -n1)" || fail "Print Screen's pictures of one screen differ"
wait_for "the title to say wavesynth again" sh -c "[ \"\$(xdotool getwindowname $window)\" = wavesynth ]"
compare_screen first-graph-after-print-screen   # still at "Hit any key"
echo "window check: presses of Print Screen took names of their own, and the program did not see them"

press space
typed M; press Return; typed 2; press Return Return   # modify wave 2
typed 90                                              # its phase, being typed
sleep 2
before="$(cpu_ticks)"
sleep 10
after="$(cpu_ticks)"
hertz="$(getconf CLK_TCK)"
used="$(awk -v t=$((after - before)) -v hz="$hertz" 'BEGIN { printf "%.2f", t * 100 / (hz * 10) }')"
echo "window check: waiting at a reply for 10 s took ${used} % of one core"
awk -v u="$used" 'BEGIN { exit !(u <= 1.0) }' || fail "waiting takes more than 1 % of a core"
press Home Delete Insert; typed 3; press Return Return Return   # 90 becomes 30
compare_screen edited-graph

press space; typed Q; press Return
wait_exit session 0
same_replay session "$work/session.rec"

tones "$work/session.raw" >"$work/tones"
sed 's/^/window check: tone of /; s/ \([0-9]*\)$/ samples at \1 Hz/' "$work/tones"
[ "$(wc -l <"$work/tones")" -eq 2 ] || fail "two beeps were wanted, one for each graph"
# Half a tick is 27.5 ms, 1318 samples at 48 kHz.
awk '{ if ($1 < 1270 || $1 > 1370 || $2 < 1950 || $2 > 2150) exit 1 }' "$work/tones" ||
  fail "a beep is not 2048 Hz for half a tick"

# A fault: its report shows after a pause that forgets the keys typed
# meanwhile, then a key ends the program with status 1.
start_app fault
press Return; typed 2; press Return; typed 1E40; press Return; typed more
compare_screen fault-report
# The pause may end late on a busy machine: a space each second till the
# program ends (the one after the pause ends it).
for _ in $(seq 30); do
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || break
  xdotool key space
done
wait_exit "a fault" 1

# The keyboard in a reply: editing keys, the keypad's Home, Ctrl and Alt
# with letters, Tab, a character beyond ASCII and a function key, each of
# which leaves its own mark on the reply; then Ctrl+C ends the program at
# once.
start_app keyboard
typed 12345; press Left Left BackSpace KP_Home; typed 9; press End ctrl+a Tab
typed é; press ctrl+Left; typed 7; press alt+x F2 ctrl+Print
compare_screen keyboard
shots_are 3 || fail "Ctrl+Print Screen saved the screen"
press ctrl+c
wait_exit "Ctrl+C in a reply" 0

# Ctrl+Break in a reply does too.
start_app break
typed 12; press ctrl+Pause
wait_exit "Ctrl+Break in a reply" 0

# SDL's quit event, as closing the window or SIGTERM gives it, ends the run
# at once with exit status 0.
start_app quit
typed 3
kill -TERM "$app_pid"
wait_exit "quit in a reply" 0

# --fullscreen with no window manager: the window still covers the whole
# display, and the screen is centred in it (2 on 1600 x 1200).
start_app fullscreen-bare --fullscreen
geometry="$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h "+" x "+" y }')"
[ "$geometry" = 1600x1200+0+0 ] ||
  fail "--fullscreen without a window manager: the window is $geometry, not the whole 1600x1200+0+0"
press Return Return Return Return Return Return Return Return Return Return Return Return Return \
  Return Return
compare_screen fullscreen-bare
for band in 160x1200+0+0 160x1200+1440+0 1600x120+0+0 1600x120+0+1080; do
  [ "$(convert "$work/fullscreen-bare-window.png" -crop "$band" -format '%[max]' info:)" = 0 ] ||
    fail "--fullscreen without a window manager: the margin $band is not black"
done
press space; typed Q; press Return
wait_exit "--fullscreen session without a window manager" 0

# --fullscreen: the window takes the whole desktop, which needs a window
# manager (the rest of the check runs without one, so that the window keeps
# the size the program gives it); the screen is magnified by the largest
# whole factor, 2 on 1600 x 1200, and centred on black.
matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
wm_pid=$!
# Till the window manager has taken the desktop (its EWMH check window).
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
start_app fullscreen --fullscreen
for _ in $(seq 300); do
  xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && break
  sleep 0.1
done
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
  fail "--fullscreen: the window is not in the desktop's full-screen state"
press Return Return Return Return Return Return Return Return Return Return Return Return Return \
  Return Return
compare_screen fullscreen
[ "$(identify -format '%wx%h' "$work/fullscreen-window.png")" = 1600x1200 ] ||
  fail "--fullscreen: the window is not the whole 1600x1200 screen"
for band in 160x1200+0+0 160x1200+1440+0 1600x120+0+0 1600x120+0+1080; do
  [ "$(convert "$work/fullscreen-window.png" -crop "$band" -format '%[max]' info:)" = 0 ] ||
    fail "--fullscreen: the margin $band is not black"
done
press space; typed Q; press Return
wait_exit "--fullscreen session" 0
kill "$wm_pid"
wm_pid=""

# A folder that is gone by the time Print Screen is pressed: the title and
# one line on standard error say why, and the program goes on to the end.
mkdir "$work/gone"
run_in="$work/gone" start_app print-screen-refused
rmdir "$work/gone"
press Return Return Return Return Return Return Return Return Return Return Return Return Return \
  Return Return
compare_screen print-screen-refused
xdotool key Print
wait_for "the title to say why Print Screen saved nothing" sh -c "xdotool getwindowname $window | grep -q 'cannot save wavesynth-.*: No such file or directory'"
grep -qE '^wavesynth: cannot save wavesynth-[0-9]{8}-[0-9]{6}\.png: No such file or directory$' "$work/app.log" ||
  fail "Print Screen into a folder that is gone: standard error says $(cat "$work/app.log")"
press space; typed Q; press Return
wait_exit "a session whose Print Screen failed" 0
echo "window check: Print Screen into a folder that is gone said why, and the program went on"

# Closing the window while a fault is reported ends with its status, 1.
start_app fault-closed
press Return; typed 2; press Return; typed 1E40; press Return
compare_screen fault-closed  # the report is up, however long that took
kill -TERM "$app_pid"
wait_exit "closing during a fault report" 1

# A window destroyed from outside: exit status 1, and not a word from Xlib.
start_app destroyed
typed 3
xdotool windowclose "$window" 2>/dev/null
wait_exit "the window destroyed from outside" 1
[ ! -s "$work/app.log" ] || fail "the window destroyed from outside: the program printed $(head -c 300 "$work/app.log")"

# No sound device at all: a refused key (Up, in a reply) flashes the
# window's border for a moment; a screenshot is tried until it catches one.
audio_driver=no-such-audio-driver start_app no-sound
typed 7
sleep 0.5
border="$(import -window "$window" -crop 1x1+2+2 +repage -format '%[pixel:p{0,0}]' info:)"
case "$border" in
  *'(0,0,0)'* | black) ;;
  *) fail "without sound, the border is not black before any key is refused (it showed $border)" ;;
esac
flashed=""
for _ in $(seq 20); do
  xdotool key Up
  border="$(import -window "$window" -crop 1x1+2+2 +repage -format '%[pixel:p{0,0}]' info: 2>/dev/null || true)"
  case "$border" in
    *170,170,170* | *gray67* | *grey67*) flashed=yes; break ;;
  esac
  sleep 0.4
done
[ -n "$flashed" ] || fail "without sound a refused key does not flash the border (it showed $border)"
echo "window check: without sound a refused key flashes the border"
kill -TERM "$app_pid"
wait_exit "quit without sound" 0

# --hear: the defaults' graph, redrawn (Space, Enter) while its wave sounds.
start_app hearing --hear
press Return Return Return Return Return Return Return Return Return Return Return Return \
  Return Return Return
compare_screen hearing
# Half a second of the first wave heard, then the redraw; the quit once the
# whole wave of the second graph is heard (ci/disk_audio.py reads the file).
drawn="$(python3 "$(dirname "$0")/disk_audio.py" sounded "$work/hearing.raw" 0.5)" ||
  fail "--hear: the first graph's wave was not heard"
press space Return
python3 "$(dirname "$0")/disk_audio.py" ended "$work/hearing.raw" 0.5 "$drawn" >/dev/null ||
  fail "--hear: the second graph's wave did not end"
press space; typed Q; press Return
wait_exit "hearing" 0
"$build/wavesynth-replay" --sound "$work/hearing.wav" "$work/keys" "$work/hearing-sound" ||
  fail "wavesynth-replay --sound failed"
/usr/bin/python3 "$(dirname "$0")/heard_sound.py" "$work/hearing.raw" "$work/hearing.wav" \
  "window check: hearing" || fail "--hear did not sound the waves as the runner's --sound has them"

# A wave of 22 kHz (harmonic 100 at 220 Hz) is left out and named; with no
# sound device --hear changes nothing.
audio_driver=no-such-audio-driver start_app hearing-too-high --hear
press Return; typed 1; press Return Return; typed 100; press Return Return Return Return
compare_screen hearing-too-high
press space; typed Q; press Return
wait_exit "hearing without a sound device" 0
grep -qx "wavesynth: not heard, at 20 kHz or more: wave 1" "$work/app.log" ||
  fail "the wave left out of the sound is not named on standard error"
echo "window check: a wave of 22 kHz is left out of the sound and named on standard error"

echo "window check: passed"
