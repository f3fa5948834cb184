# A virtual X display for the checks that need one, sourced by them:
# start_xvfb WIDTHxHEIGHTxDEPTH starts Xvfb on a display number it finds free
# itself and sets xvfb_pid (for the check's own clean-up to kill) and
# display (":N"). Needs the check's $work folder and its fail function.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 600); do  # up to a minute on a busy machine
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display"
  display=":$(head -n1 "$work/display")"
}
