# own_display.sh -- sourced by real_window.sh and real_sound.sh: a failing case tried once
# more, the processes a case starts ended with it, and an X server (Xvfb) and a window manager
# (openbox) of the case's own.

# A failing case runs once more before it counts: on a loaded machine the X server, the window
# manager or a tap can miss a deadline once, while a real fault fails both times. The first
# thing a case's script does: try_twice "$0" "$@".
try_twice() {
  [ -z "${REAL_CASE_SECOND_TRY:-}" ] || return 0
  local script=$1 code=0
  shift
  REAL_CASE_SECOND_TRY=0 bash "$script" "$@" || code=$?
  if [ $code -ne 0 ] && [ $code -ne 77 ]; then
    echo "once more, in case the machine was only slow"
    code=0
    REAL_CASE_SECOND_TRY=1 bash "$script" "$@" || code=$?
  fi
  exit $code
}

# Every process a case starts goes into pids and is ended with the case.
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
fail() { echo "FAIL ($case_name): $*"; exit 1; }

wait_for() {  # wait_for SECONDS COMMAND...: true once the command succeeds
  local until=$((SECONDS + $1)); shift
  while ! "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.05
  done
}

# start_own_x WIDTH HEIGHT: DISPLAY names an Xvfb of the case's own (Xvfb picks a free
# display itself); the case is skipped (77) when none can be started.
start_own_x() {
  exec 5>"$work/display"
  Xvfb -displayfd 5 -screen 0 "$1x$2x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  if ! wait_for 5 test -s "$work/display"; then
    echo "SKIP: no X server could be started (Xvfb: $(tail -1 "$work/xvfb.log" 2>/dev/null))"
    exit 77
  fi
  export DISPLAY=:$(cat "$work/display")
}

start_openbox() {
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  sleep 0.5
}
