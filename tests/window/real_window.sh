#!/usr/bin/env bash
# real_window.sh CASE -- the game's real window under its own X server (Xvfb with the openbox
# window manager), driven by xdotool and looked at with ImageMagick:
#   scale1, scale2  the language screen fills the window; a click on a language bar chooses it;
#                   Ctrl+C ends the game, its --dump holding the last frame that ran; the
#                   window's class is the one its menu entry names
#   fullscreen      started full screen: the screen sits in the letterbox; F11 leaves and returns
#   resize          a window resized, then maximised, letterboxes the screen and the clicks
#   idle            after 1800 frames without input (F11 and Alt+Enter pressed meanwhile do not
#                   count as input) the idle message is drawn inside the window, and SIGTERM
#                   ends the game at once with its settings whole and the frame that waited
#                   for the message in its --dump
#   second          a second game on the same data directory says so on stderr and in a box,
#                   opens no window of its own and stops once the box is closed
#   minimised       a minimised window runs no frames and all but sleeps; shown again, the
#                   frames go on
#   bigscale        --scale 3 and --scale 16 on a display too small for them open the window at
#                   the largest scale that fits, said once, its title bar on the screen
#   smallscreen     --scale 1 on a display shorter than that shrinks the window to fit, said
#                   once, its title bar on the screen
#   fulldisk        an --events log on a full disk ends the game with 1, said once on stderr
#   firstwindow     on a 1920 x 1080 display the first window fills its height between the
#                   scales, its title bar on the screen; maximised, F11 and F11 again leave it
#                   maximised
#   nowm            with no window manager, --fullscreen fills the display and F11 brings the
#                   first window back, the picture and the clicks in place in both
#   display         the display changing under the window (xrandr): the full screen follows
#                   it, and the window, too tall for the smaller display, fits it again
#   focus           another window given the keyboard leaves the main menu running as it was,
#                   but pauses a round the player steers, as the back key does; the click that
#                   brings the window back is no tap on the pause card under it
#   closed          a window closed by Alt+F4 keeps what the screen in front stores on its way
#                   out: the music switched in the options; the character swiped on the main
#                   menu, closed while a message is up; nothing while the reset's question waits
# Exits 77 (skipped) only when no X server can be started.
set -euo pipefail
source "$(dirname "$0")/own_display.sh"
try_twice "$0" "$@"
case_name=$1 binary=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data"

screen_w=1600 screen_h=1400
case $case_name in
  smallscreen) screen_w=800 screen_h=600 ;;
  firstwindow | display) screen_w=1920 screen_h=1080 ;;
  nowm) screen_w=1280 screen_h=720 ;;
esac
start_own_x $screen_w $screen_h
[ "$case_name" = nowm ] || start_openbox

alive() { [ -e /proc/$game/status ] && ! grep -q '^State:.*Z' /proc/$game/status; }
ended() { ! alive; }
start_game() {
  # A background job starts with SIGINT ignored; a game run from a terminal has it as usual.
  env --default-signal=INT "$binary" --data-dir "$work/data" --seed 1 --day 1 --events "${events:-$work/events.txt}" "$@" \
    >"$work/game.log" 2>&1 &
  game=$!
  pids+=($game)
  wait_for 10 xdotool search --name "Snowfield Snake" || fail "no window appeared: $(cat "$work/game.log")"
  win=$(xdotool search --name "Snowfield Snake" | head -1)
}
# Ctrl+C in the terminal; `code` is what the game then exits with.
end_with_sigint() {
  kill -INT "$game"
  code=0
  wait_for 5 ended || fail "SIGINT did not end the game"
  wait "$game" || code=$?
}
window_size() { xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
size_is() { [ "$(window_size)" = "$1" ]; }  # asked anew each time wait_for tries
# The screen's place in a window, centred: the largest whole scale that fits, or, where that
# fills less than 85 % of the fit, the fit itself in whole pixels.
letterbox() {
  read -r scale box_w box_h box_x box_y <<<"$(awk -v w="${1%x*}" -v h="${1#*x}" 'BEGIN {
    fit = w / 360 < h / 640 ? w / 360 : h / 640; whole = int(fit)
    if (whole >= 1 && whole < 0.85 * fit) { bw = int(360 * fit); bh = int(640 * fit); if (bw > w) bw = w; if (bh > h) bh = h }
    else if (whole < 1) { bw = 360 * fit; bh = 640 * fit }  # shrunk
    else { bw = 360 * whole; bh = 640 * whole }
    printf "%s %d %d %d %d\n", bw / 360, bw, bh, int((w - bw) / 2), int((h - bh) / 2) }')"
}
# The window as shown, its letterbox sampled back to 360 x 640 and compared with the
# headless runner's picture of the same screen; the bars must be black. On a loaded machine
# the bars may still be rising or the window catching up with its new size: it is looked at
# again for up to ten seconds.
check_picture() {
  local size shot=$work/$1.png diff bar
  for attempt in $(seq 10); do
    size=$(window_size)
    letterbox "$size"
    import -window "$win" "$shot"
    convert "$shot" -crop ${box_w}x$box_h+$box_x+$box_y +repage -sample 360x640! \
      "$work/$1-screen.png"
    diff=$( (compare -metric MAE "$work/$1-screen.png" "$work/reference.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
    bar=0
    [ "$box_x" -eq 0 ] || bar=$(convert "$shot" -crop ${box_x}x100+0+0 -format "%[fx:mean]" info:)
    awk -v d="$diff" -v m="$bar" 'BEGIN{exit !(d < 0.02 && m < 0.01)}' && break
    [ "$attempt" -lt 10 ] ||
      fail "$1: the window ($size) does not show the screen in its letterbox (difference $diff, left bar $bar, see $shot)"
    sleep 1
  done
  echo "$1: window $size, screen at ($box_x, $box_y) at scale $scale, difference $diff"
}
# A click where the Japanese bar (x 30 to 330, y 120 to 150) is drawn must choose Japanese.
click_japanese() {
  xdotool mousemove --window "$win" $((box_x + box_w / 2)) $((box_y + 135 * box_h / 640))
  sleep 0.2
  xdotool click 1
  wait_for 15 grep -q "language = 2" "$work/data/setting.ini" || fail "the click did not choose Japanese"
  echo "a click at the bar's scaled place chose Japanese"
}
# The frame's top: the window's place on the screen less the title bar above it.
frame_top() { xwininfo -id "$win" | awk '/Absolute upper-left Y/{a=$4} /Relative upper-left Y/{r=$4} END{print a - r}'; }
maximised() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
# A double click on the title bar maximises the window (openbox's own binding).
maximise() {
  read -r left top <<<"$(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')"
  xdotool mousemove $((left + 100)) $((top - 8))
  sleep 0.2
  xdotool click --repeat 2 --delay 80 1
}
# Keys go to the window that has the focus: ours, made active by the window manager first.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]; }
press() {
  active || xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  wait_for 5 active || fail "the window manager did not give the window the focus"
  xdotool key "$@"
}

# The language screen as the headless runner draws it once its bars stand still.
"$binary" --headless --data-dir "$work/reference-data" --frames 150 --screenshot "$work/reference.png" \
  >/dev/null
sleep_to_rest() { sleep 2; }
# The --dump of a run given no --dump-at: one line, the state of the frame the run ended in.
dumped_frame() {
  [ "$(wc -l <"$work/dump.txt")" -eq 1 ] || fail "the dump holds $(wc -l <"$work/dump.txt") lines, not the last frame's one" >&2
  grep -o '^{"frame":[0-9]*' "$work/dump.txt" | grep -o '[0-9]*$'
}

case $case_name in
  scale1 | scale2)
    start_game --scale "${case_name#scale}" --dump "$work/dump.txt"
    sleep_to_rest
    [ "$(window_size)" = "$((360 * ${case_name#scale}))x$((640 * ${case_name#scale}))" ] ||
      fail "the window is $(window_size)"
    check_picture "$case_name"
    # The desktop's menu entry knows its running window by the window's class.
    class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../desktop/org.snowfieldsnake.Snake.desktop")
    xprop -id "$win" WM_CLASS | grep -q "\"$class\"\$" ||
      fail "the window's class ($(xprop -id "$win" WM_CLASS)) is not its menu entry's (\"$class\")"
    click_japanese
    # Ctrl+C in the terminal ends the game as the close button does.
    end_with_sigint
    [ $code -eq 0 ] || fail "the game ended with $code after SIGINT"
    last=$(dumped_frame)
    [ "$last" -gt 100 ] || fail "the dump holds frame $last"
    echo "SIGINT ended the game at frame $last, dumped"
    ;;
  fullscreen)
    start_game --fullscreen
    sleep_to_rest
    [ "$(window_size)" = "${screen_w}x$screen_h" ] || fail "--fullscreen gave a window of $(window_size)"
    check_picture fullscreen
    press F11
    wait_for 15 eval '! size_is ${screen_w}x$screen_h' ||
      fail "F11 did not leave the full screen ($(window_size), $(xprop -id "$win" _NET_WM_STATE), active $(xdotool getactivewindow) for $win)"
    sleep 0.5
    check_picture windowed
    press alt+Return
    wait_for 15 size_is ${screen_w}x$screen_h || fail "Alt+Enter did not enter the full screen"
    sleep 0.5
    check_picture fullscreen-again
    click_japanese
    ;;
  resize)
    start_game --scale 1
    sleep_to_rest
    xdotool windowsize "$win" 500 900
    wait_for 15 size_is 500x900 || fail "the window manager left the window at $(window_size)"
    sleep 0.5
    check_picture resized
    maximise
    wait_for 15 eval '[ "$(window_size)" != 500x900 ]' || fail "the window was not maximised"
    sleep 0.5
    check_picture maximised
    click_japanese
    ;;
  idle)
    printf '[system]\nlanguage = 1\ntutorial = 1\n' >"$work/data/setting.ini"
    start_game --scale 1 --dump "$work/dump.txt"
    sleep 5
    for k in F11 F11 alt+Return alt+Return; do press "$k"; sleep 1; done
    wait_for 45 grep -q '"event":"message"' "$work/events.txt" || fail "no idle message after 45 seconds"
    grep -q '{"frame":1801,"event":"message","text":"소년 소녀 자는 중..."}' "$work/events.txt" ||
      fail "the idle message came at another frame: $(grep message "$work/events.txt")"
    sleep 0.5
    alive || fail "the game ended when its idle message opened"
    [ "$(xdotool search --pid "$game" --onlyvisible 2>/dev/null | wc -l)" -le 1 ] ||
      fail "the message opened a window of its own"
    import -window "$win" "$work/idle.png"
    # The card's cream behind its text, in the middle of the window.
    read -r r g b <<<"$(convert "$work/idle.png" -crop 1x1+60+300 -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:)"
    [ "$r" -ge 240 ] && [ "$g" -ge 230 ] && [ "$b" -ge 195 ] && [ "$b" -le 225 ] ||
      fail "no message card in the window (colour $r $g $b at the card, see $work/idle.png)"
    echo "the idle message is drawn in the window at frame 1801"
    started=$(date +%s%N)
    kill -TERM "$game"
    wait_for 3 ended ||
      fail "SIGTERM did not end the game while its message was up"
    code=0
    wait "$game" || code=$?
    [ $code -eq 0 ] || fail "the game ended with $code after SIGTERM"
    echo "SIGTERM ended the game in $((($(date +%s%N) - started) / 1000000)) ms"
    grep -q "language = 1" "$work/data/setting.ini" || fail "setting.ini is not whole after SIGTERM"
    [ "$(dumped_frame)" -eq 1801 ] || fail "the dump holds frame $(dumped_frame), not 1801, whose message was up"
    if ls "$work/data" | grep -q '\.tmp'; then fail "a temporary file was left behind"; fi
    ;;
  second)
    start_game --scale 1
    timeout 30 "$binary" --data-dir "$work/data" --scale 1 >"$work/second.log" 2>&1 &
    second=$!
    pids+=($second)
    # The box: a window of the game's name that is not the game's (xdotool finds only the latter).
    box() {
      xwininfo -root -tree | awk '/"Snowfield Snake"/{print $1}' |
        while read -r id; do [ $((id)) -eq "$win" ] || echo $((id)); done | head -1
    }
    box_up() { [ -n "$(box)" ]; }
    wait_for 10 box_up || fail "the second game showed no box: $(cat "$work/second.log")"
    import -window "$(box)" "$work/second-box.png"
    box_width=$(identify -format %w "$work/second-box.png")
    [ "$box_width" -gt 300 ] || fail "the box is $box_width pixels wide, too narrow for its line"
    xdotool windowactivate --sync "$(box)" key Return
    code=0
    wait "$second" || code=$?
    [ $code -eq 1 ] || fail "a second game on the same data directory ended with $code"
    box_up && fail "the box is still up"
    [ "$(wc -l <"$work/second.log")" -eq 1 ] && grep -q "another game" "$work/second.log" ||
      fail "the second game did not say why in one line: $(cat "$work/second.log")"
    [ "$(xdotool search --name "Snowfield Snake" | wc -l)" -eq 1 ] || fail "the second game opened a window"
    alive || fail "the first game ended"
    echo "a second game on the same data directory says so in a box and stops once it is closed: $(cat "$work/second.log")"
    ;;
  fulldisk)
    # An event log that cannot be written whole ends the window's game with 1, said once.
    events=/dev/full start_game --scale 1
    sleep_to_rest
    end_with_sigint
    [ $code -eq 1 ] || fail "the game ended with $code though its event log could not be written"
    said="snake: cannot write /dev/full (No space left on device)"
    [ "$(grep -cxF "$said" "$work/game.log")" -eq 1 ] ||
      fail "the game did not say once why its event log is short: $(cat "$work/game.log")"
    echo "an event log on a full disk ended the window's game with 1: $said"
    ;;
  minimised)
    printf '[system]\nlanguage = 1\ntutorial = 1\n' >"$work/data/setting.ini"
    printf '[system]\nday = 1\n' >"$work/data/day_db.ini"
    # A dump every ten frames: the dump grows while frames run.
    start_game --scale 1 --dump "$work/dump.txt" --dump-at "$(seq -s, 10 10 20000)"
    dumps() { wc -l <"$work/dump.txt"; }
    more_dumps_than() { [ "$(dumps)" -gt "$1" ]; }
    wait_for 15 more_dumps_than 5 || fail "the frames do not run"
    xdotool windowminimize "$win"
    wait_for 10 eval 'xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' ||
      fail "the window manager did not minimise the window"
    sleep 0.5  # the game sees it
    before=$(dumps)
    cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }  # in clock ticks
    ticks=$(cpu)
    sleep 3
    [ "$(dumps)" -eq "$before" ] || fail "frames ran while the window was minimised ($before dumps, then $(dumps))"
    used=$(($(cpu) - ticks))
    [ "$used" -le $((3 * $(getconf CLK_TCK) / 20)) ] ||
      fail "the minimised game used $used clock ticks in 3 seconds"
    echo "minimised: no frame ran in 3 seconds, $used clock ticks of processor"
    grep -q '"event":"window_hidden"' "$work/events.txt" || fail "no window_hidden in the event log"
    xdotool windowactivate "$win" >/dev/null 2>&1 || xdotool windowmap "$win"
    wait_for 10 grep -q '"event":"window_shown"' "$work/events.txt" || fail "the game did not see the window shown again"
    wait_for 10 more_dumps_than $((before + 5)) || fail "the frames did not go on once the window was shown"
    hidden=$(grep -o '"frame":[0-9]*,"event":"window_hidden"' "$work/events.txt" | grep -o '[0-9]*' | head -1)
    shown=$(grep -o '"frame":[0-9]*,"event":"window_shown"' "$work/events.txt" | grep -o '[0-9]*' | head -1)
    [ "$hidden" = "$shown" ] || fail "the window was hidden at frame $hidden and shown at frame $shown"
    echo "shown again at frame $shown: the frames go on"
    ;;
  bigscale | smallscreen)
    if [ "$case_name" = bigscale ]; then asked="3 16" size=720x1280; else asked=1 size=315x560; fi
    for k in $asked; do
      start_game --scale "$k"
      wait_for 10 size_is $size || fail "--scale $k gave a window of $(window_size)"
      sleep 1  # placed by the window manager
      [ "$(frame_top)" -ge 0 ] || fail "--scale $k: the title bar is above the screen (frame at $(frame_top))"
      note="would not fit the display (${screen_w} x $screen_h usable); it opens at ${size/x/ x }"
      [ "$(grep -c "$note" "$work/game.log")" -eq 1 ] ||
        fail "--scale $k was not said to be lowered in one line: $(cat "$work/game.log")"
      echo "--scale $k: a window of $size, its frame's top at $(frame_top); $(grep -e '--scale' "$work/game.log")"
      kill -TERM "$game"
      wait_for 5 ended || fail "the game did not end"
      wait "$game" || true
    done
    ;;
  focus)
    printf '[system]\nlanguage = 1\ntutorial = 1\n' >"$work/data/setting.ini"
    printf '[system]\nday = 1\n' >"$work/data/day_db.ini"
    start_game --scale 1 --dump "$work/dump.txt" --dump-at "$(seq -s, 10 10 20000)"
    dumps() { wc -l <"$work/dump.txt"; }
    more_dumps_than() { [ "$(dumps)" -gt "$1" ]; }
    events_since() { tail -n +$(($1 + 1)) "$work/events.txt"; }
    other_window() {  # another application's window, given the focus
      xmessage -geometry 300x100+700+50 "another application" 2>/dev/null &
      other_pid=$!
      pids+=($other_pid)
      wait_for 10 xdotool search --name xmessage || fail "the other window did not open"
      other=$(xdotool search --name xmessage | head -1)
      xdotool windowactivate --sync "$other" >/dev/null 2>&1 || true
      wait_for 5 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]' ||
        fail "the window manager did not give the other window the focus"
    }
    tap() {  # tap X Y: a click at the screen's point X, Y (the window at scale 1)
      active || xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
      wait_for 5 active || fail "the window manager did not give the window the focus"
      xdotool mousemove --window "$win" "$1" "$2"
      sleep 0.2
      xdotool click 1
    }
    # The main menu, its buttons at rest: the focus elsewhere changes nothing.
    wait_for 15 more_dumps_than 10 || fail "the frames do not run"
    sleep 1
    seen=$(wc -l <"$work/events.txt")
    other_window
    before=$(dumps)
    wait_for 10 more_dumps_than $((before + 10)) || fail "the main menu stopped when the window lost the focus"
    ! events_since "$seen" | grep -q 'pause_bgm\|"stop"' || fail "the main menu changed on the focus loss: $(events_since "$seen")"
    echo "the main menu runs on without the focus"
    kill "$other_pid"
    wait_for 5 eval '! xdotool search --name xmessage' || fail "the other window did not close"
    # START, then level 1; once the countdown's three counts are over, the round is steered.
    tap 20 120
    wait_for 10 grep -q ach_difficulty_menu "$work/events.txt" || fail "START did not open the levels"
    sleep 1.5
    tap 180 130
    counts() { grep -c time2_bgm "$work/events.txt" || true; }
    wait_for 15 eval '[ "$(counts)" -ge 3 ]' || fail "no countdown: $(tail -5 "$work/events.txt")"
    sleep 1.5
    grep -q die_bgm "$work/events.txt" && fail "the snake died before the focus was lost"
    seen=$(wc -l <"$work/events.txt")
    other_window
    wait_for 5 eval 'events_since "$seen" | grep -q pause_bgm' || fail "the round did not pause: $(events_since "$seen")"
    sleep 4  # an unsteered snake meets a wall within two seconds
    ! events_since "$seen" | grep -q die_bgm || fail "the round ran on without the focus: $(events_since "$seen")"
    ! events_since "$seen" | grep -q '"stop"' || fail "the pause stopped a sound: $(events_since "$seen")"
    echo "the round paused when the window lost the focus: $(events_since "$seen" | tr -d '\n')"
    # The click that brings the window back, on the pause card's upper button (the main menu),
    # is the player's way back and no tap; the next one is.
    seen=$(wc -l <"$work/events.txt")
    xdotool mousemove --window "$win" 180 110 click 1
    wait_for 5 active || fail "the click did not bring the window back"
    sleep 1
    ! events_since "$seen" | grep -q ach_main_menu ||
      fail "the click that brought the window back pressed the card's button: $(events_since "$seen")"
    tap 180 110
    wait_for 5 eval 'events_since "$seen" | grep -q ach_main_menu' ||
      fail "a tap on the card's button once the window was back did nothing: $(events_since "$seen")"
    echo "the click that brought the window back was no tap; the next one pressed the card's button"
    ;;
  closed)
    printf '[system]\nlanguage = 1\ntutorial = 1\nbgm = 0\n' >"$work/data/setting.ini"
    printf '[system]\nday = 1\n' >"$work/data/day_db.ini"
    click() {  # click X Y: at the screen's point X, Y (the window at scale 1)
      active || xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
      xdotool mousemove --window "$win" "$1" "$2" click 1
      sleep 0.3
    }
    close_window() {  # by the window manager's Alt+F4, as a player closes it
      press alt+F4
      wait_for 5 ended || fail "Alt+F4 did not end the game"
      code=0
      wait "$game" || code=$?
      [ $code -eq 0 ] || fail "the game ended with $code when its window was closed"
    }
    events_now() { grep -c . "$work/events.txt" || true; }
    card_up() {  # a box's cream card in the middle of the window
      import -window "$win" "$work/card.png"
      convert "$work/card.png" -crop 1x1+60+300 -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info: |
        { read -r r g b; [ "$r" -ge 240 ] && [ "$g" -ge 230 ] && [ "$b" -ge 195 ] && [ "$b" -le 225 ]; }
    }
    # The options: the music switched on (its ok sound says the tap arrived), then closed.
    start_game --scale 1
    sleep_to_rest
    click 64 426
    sleep 1.5
    seen=$(events_now)
    click 244 126
    wait_for 5 eval 'tail -n +$((seen + 1)) "$work/events.txt" | grep -q ok_bgm' || fail "the music switch was not tapped"
    close_window
    grep -q '^bgm = 1$' "$work/data/setting.ini" || fail "the music switched on was forgotten: $(cat "$work/data/setting.ini")"
    echo "closed on the options: the music switched on is kept"
    # The main menu: the next character swiped in, then the replay button's message, closed.
    start_game --scale 1
    sleep_to_rest
    active || xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    xdotool mousemove --window "$win" 355 400 mousedown 1
    for x in 320 280 240 200 180; do sleep 0.05; xdotool mousemove --window "$win" $x 400; done
    xdotool mouseup 1
    sleep 0.5
    click 64 246
    wait_for 5 card_up || fail "no message for the replay button (see $work/card.png)"
    close_window
    grep -q '^__main_character = 1$' "$work/data/setting.ini" ||
      fail "the character swiped in was forgotten: $(cat "$work/data/setting.ini")"
    echo "closed on the main menu while a message was up: the character is kept"
    # The system console: developer mode on, the reset asked for, closed while it is asked.
    start_game --scale 1
    sleep_to_rest
    click 64 426
    sleep 1.5
    click 64 366
    sleep 3
    click 300 180
    click 300 110
    cp "$work/data/setting.ini" "$work/before-question.ini"
    press Escape
    wait_for 5 card_up || fail "no question for the reset (see $work/card.png)"
    close_window
    ! grep -q '"event":"question"\|"event":"restart"' "$work/events.txt" || fail "the question was answered"
    cmp -s "$work/data/setting.ini" "$work/before-question.ini" ||
      fail "a close during the reset's question wrote: $(diff "$work/before-question.ini" "$work/data/setting.ini")"
    echo "closed while the reset's question waited: nothing written, nothing reset"
    ;;
  firstwindow)
    start_game
    wait_for 10 size_is 585x1040 || fail "the first window on a 1920 x 1080 display is $(window_size)"
    sleep 1  # placed by the window manager
    [ "$(frame_top)" -ge 0 ] || fail "the title bar is above the screen (frame at $(frame_top))"
    check_picture first
    maximise
    wait_for 15 maximised || fail "the window was not maximised"
    sleep 0.5
    size=$(window_size)
    press F11
    wait_for 15 size_is ${screen_w}x$screen_h || fail "F11 did not enter the full screen"
    press F11
    wait_for 15 eval 'maximised && size_is $size' ||
      fail "F11 left the full screen for a window of $(window_size), not maximised at $size ($(xprop -id "$win" _NET_WM_STATE))"
    sleep 0.5
    check_picture maximised-again
    click_japanese
    ;;
  nowm)
    # Keys go to the window under the pointer, with no window manager to give the focus.
    start_game --fullscreen
    wait_for 10 size_is ${screen_w}x$screen_h || fail "--fullscreen gave a window of $(window_size)"
    sleep_to_rest
    check_picture fullscreen
    xdotool mousemove --window "$win" 100 100 key F11
    wait_for 15 size_is 360x640 || fail "F11 left the full screen for a window of $(window_size)"
    sleep 0.5
    check_picture windowed
    click_japanese
    ;;
  display)
    start_game
    wait_for 10 size_is 585x1040 || fail "the first window is $(window_size)"
    sleep_to_rest
    press F11
    wait_for 15 size_is ${screen_w}x$screen_h || fail "F11 did not enter the full screen"
    xrandr --newmode 1280x720 0 1280 0 0 0 720 0 0 0 && xrandr --addmode screen 1280x720 &&
      xrandr --output screen --mode 1280x720 || fail "xrandr cannot change the display's size"
    wait_for 15 size_is 1280x720 || fail "the full screen did not follow the display: $(window_size)"
    sleep 0.5
    check_picture fullscreen-smaller
    press F11
    wait_for 15 size_is 360x640 || fail "on a 1280 x 720 display the window left the full screen at $(window_size)"
    sleep 1  # placed by the window manager
    [ "$(frame_top)" -ge 0 ] || fail "the title bar is above the screen (frame at $(frame_top))"
    check_picture windowed-smaller
    click_japanese
    ;;
  *) fail "unknown case" ;;
esac
echo "PASS ($case_name)"
