#!/usr/bin/env bash
# real_sound.sh CASE SNAKE WORK -- the game's sound as a player hears it through a sound server:
# a PulseAudio server of its own with a null sink (a clock of its own, its own buffer sizes and
# format, as on a desktop), the real window under an X server of its own, and the sink's
# monitor recorded while xdotool plays: START, level 1, the countdown, then the back key pauses
# the round. sound_heard.py then listens to the recording beside the --events log.
#   music    music and effects on: the round's music at its level, without a gap or a clipped
#            sample, and ended at exit within a few milliseconds but without a click
#   effects  music off, effects on: silence until the first effect, and each effect heard
#            within 100 ms of the frame that asked for it
#   silent   music and effects off: not one sample other than zero
#   busy     as music, with two processes keeping the processor busy throughout
#   hidden   as music, the window minimised for a second and shown again: the music goes
#            quiet and comes back without a click either way
# Exits 77 (skipped) only when the sound server or the X server cannot be started.
set -euo pipefail
source "$(dirname "$0")/own_display.sh"
try_twice "$0" "$@"
case_name=$1 binary=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
now() { date +%s%N; }

# The sound server: nothing of the machine's own (no autospawn, no D-Bus, no saved volumes),
# its socket in the runtime folder here, one null sink at a desktop's usual rate.
export XDG_RUNTIME_DIR=$work/runtime HOME=$work PULSE_SERVER=unix:$work/runtime/pulse/native
cat >"$work/server.pa" <<'EOF'
load-module module-null-sink sink_name=speakers rate=44100 channels=2
load-module module-native-protocol-unix
set-default-sink speakers
EOF
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
  echo "SKIP: no pulseaudio or parec"
  exit 77
fi
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
  -F "$work/server.pa" >"$work/pulseaudio.log" 2>&1 &
pids+=($!)
if ! wait_for 10 pactl info; then
  echo "SKIP: no sound server could be started ($(tail -1 "$work/pulseaudio.log"))"
  exit 77
fi

start_own_x 800 800
[ "$case_name" != hidden ] || start_openbox  # a window manager, which minimises the window

case $case_name in
  music | busy | hidden) music=1 effects=1 ;;
  effects) music=0 effects=1 ;;
  silent) music=0 effects=0 ;;
  *) fail "unknown case" ;;
esac
printf '[system]\nlanguage = 1\ntutorial = 1\nbgm = %s\nse_bgm = %s\n' $music $effects >"$work/data/setting.ini"
printf '[system]\nday = 1\n' >"$work/data/day_db.ini"

if [ "$case_name" = busy ]; then
  for _ in 1 2; do
    (while :; do :; done) &
    pids+=($!)
  done
fi

# The recording starts once the server delivers the sink's silence, before the game opens.
parec -d speakers.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=5 \
  >"$work/heard.raw" 2>"$work/parec.log" &
recorder=$!
pids+=($recorder)
wait_for 10 test -s "$work/heard.raw" || fail "the recorder heard nothing from the server"

events=$work/events.txt
SDL_AUDIODRIVER=pulseaudio "$binary" --data-dir "$work/data" --seed 1 --day 1 --scale 1 \
  --events "$events" --dump "$work/dump.txt" --dump-at "$(seq -s, 10 10 3000)" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
wait_for 10 xdotool search --name "Snowfield Snake" || fail "no window appeared: $(cat "$work/game.log")"
win=$(xdotool search --name "Snowfield Snake" | head -1)
# The last frame dumped (the dump may be caught halfway through a line: its frame comes first).
frames() {
  local f
  f=$(tail -1 "$work/dump.txt" 2>/dev/null | grep -o '^{"frame":[0-9]*' | grep -o '[0-9]*$') || true
  echo "${f:-0}"
}
past_frame() { [ "$(frames)" -ge "$1" ]; }
wait_for 10 past_frame 60 || fail "the frames do not run"
tap() {  # tap X Y: a click at the screen's point X, Y; its moment goes into the times file
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.2
  echo "tap $(now) $(frames)" >>"$work/times.txt"
  xdotool click 1
}
tap 20 120  # START
wait_for 10 grep -q ach_difficulty_menu "$events" || fail "START did not open the levels"
sleep 1.2
tap 180 130  # level 1
# The countdown's three counts take three seconds; the back key then pauses the round.
started=$(frames)
wait_for 15 past_frame $((started + 200)) || fail "the frames stopped in the countdown"
xdotool key Escape
sleep 1.5
if [ "$case_name" = hidden ]; then
  xdotool windowminimize "$win"
  wait_for 5 grep -q window_hidden "$events" || fail "the game did not see its window minimised"
  sleep 1
  xdotool windowactivate "$win" >/dev/null 2>&1 || xdotool windowmap "$win"
  wait_for 5 grep -q window_shown "$events" || fail "the game did not see its window shown again"
  sleep 1.2
fi
echo "exit $(now) $(frames)" >>"$work/times.txt"
kill -TERM "$game"
wait_for 5 eval '! kill -0 $game' || fail "SIGTERM did not end the game"
code=0
wait "$game" || code=$?
[ $code -eq 0 ] || fail "the game ended with $code: $(cat "$work/game.log")"
sleep 0.3
echo "recorded $(now)" >>"$work/times.txt"
kill "$recorder"
wait "$recorder" 2>/dev/null || true
grep -q "no sound device" "$work/game.log" && fail "the game found no sound device: $(cat "$work/game.log")"

python3 "$here/sound_heard.py" "$case_name" "$work" "$(dirname "$binary")/assets" || fail "see above"
echo "PASS ($case_name)"
