#!/usr/bin/env bash
# End-to-end run of the real program in a real window: start it in a fresh
# program folder under its own X server (and its own sound server where one
# can start), choose a short script, Start, record a player by a click and
# another by his shirt number, take that back with Ctrl+Z and record him
# again, Stop, save with Ctrl+S, and close it through its menu. Passes when the team's file holds both results and the program exits
# with 0. Exits 77 (skipped) only where no
# X server can be started.
#
#   real_window.sh PROGRAM ASSETS_DIR
#
# With KV_SMOKE_HOME set, PROGRAM is an installed program: it runs as it is,
# with that home, in the coach's folder HOME/Korvalindesset, which it fills
# with the shipped files itself.
set -uo pipefail

program=$1
assets=$2
skip=77
timeout=${KV_SMOKE_TIMEOUT:-90}   # seconds for any one step, on a loaded machine

say() { echo "smoke: $*"; }
fail() {
    say "FAILED: $*"
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        import -display "$DISPLAY" -window root "$PWD/smoke_failure.png" 2>/dev/null &&
            say "screen at the failure: $PWD/smoke_failure.png"
    fi
    [ -f "$folder/test.txt" ] && { say "last trace lines:"; tail -n 15 "$folder/test.txt" | tr '\r' ' '; }
    [ -s "$work/program.log" ] && { say "the program's output:"; head -n 30 "$work/program.log"; }
    exit 1
}

# poll SECONDS COMMAND...: true as soon as COMMAND succeeds.
poll() {
    local limit=$(( $(date +%s) + $1 )); shift
    until "$@" 2>/dev/null; do
        [ "$(date +%s)" -ge "$limit" ] && return 1
        sleep 0.2
    done
}

command -v Xvfb >/dev/null 2>&1 || { say "SKIPPED: Xvfb is not installed"; exit $skip; }
command -v xdotool >/dev/null 2>&1 || { say "FAILED: xdotool is not installed"; exit 1; }

work=$(mktemp -d /tmp/kv-smoke.XXXXXX)
installed_home=${KV_SMOKE_HOME:-}
folder=${installed_home:+$installed_home/Korvalindesset}
folder=${folder:-$work/Korvalindesset}
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the shipped files, the program, a team and a short script.
mkdir -p "$folder" "$work/home" "$work/xdg"
chmod 700 "$work/xdg"
if [ -z "$installed_home" ]; then
    find "$assets" -maxdepth 1 -type f ! -name README.md -exec cp {} "$folder/" \;
    cp "$program" "$folder/korvalindesset"
    program="$folder/korvalindesset"
fi
printf 'TEAM = Smoke       ;TEAM NAME\r\n\r\n\r\nAnn Smoke, 1, 60\r\nBob Smoke, 2, 70\r\n\r\n\r\n' > "$folder/SmokePlayers.txt"
# Named to sort first in the script list.
printf 'A quick smoke Script\r\nLAPDISTANCE = 2\r\nSTAGEBEEP = ON\r\n' > "$folder/0 quick smoke Script.txt"

# The X server, on the first free display it finds.
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
pids+=($xvfb_pid)
xvfb_answered() { test -s "$work/display" || ! kill -0 "$xvfb_pid"; }
poll 60 xvfb_answered
if ! test -s "$work/display"; then
    say "SKIPPED: Xvfb could not start"; cat "$work/xvfb.log"; exit $skip
fi
export DISPLAY=":$(head -n1 "$work/display")"
say "X server on $DISPLAY"

# A sound server with a null sink, private to this test, where one starts.
export HOME="${installed_home:-$work/home}" XDG_RUNTIME_DIR="$work/xdg"
unset PULSE_SERVER
unset KORVALINDESSET_DIR   # the folder is the test's, never a coach's
if command -v pulseaudio >/dev/null 2>&1; then
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --load="module-native-protocol-unix" \
        --load="module-null-sink sink_name=smokesink rate=44100 channels=2" >"$work/pulse.log" 2>&1 &
    pids+=($!)
    if poll 15 test -S "$XDG_RUNTIME_DIR/pulse/native"; then
        say "sound server with a null sink"
    else
        say "no sound server could start; the program runs without sound"
    fi
fi

# The program, in the X server. A sanitizer build keeps quiet about what the
# system libraries keep for the life of the process.
export QT_QPA_PLATFORM=xcb
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../lsan.supp:print_suppressions=0}
# libxkbcommon-x11 hands strndup() a keymap name that is not NUL-terminated
# but shorter than its bound; strict string checks take that for an overflow.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

window=""
running() { kill -0 "$program_pid" 2>/dev/null; }
# True once the window is there, or the program has gone.
find_window() {
    window=$(xdotool search --onlyvisible --name '^Korvalindesset  ' | head -n1)
    [ -n "$window" ] || ! running
}
poll "$timeout" find_window && running || fail "the main window did not appear"
caption() { xdotool getwindowname "$window"; }
caption_is() { [ "$(caption)" = "$1" ]; }
poll "$timeout" caption_is "Korvalindesset  20 metres   Version 4.0" || fail "caption: '$(caption)'"
say "main window: $(caption)"
# The desktop entry's StartupWMClass names the window's class.
if command -v xprop >/dev/null 2>&1; then
    xprop -id "$window" WM_CLASS | grep -q ', "Korvalindesset"$' ||
        fail "the window's class is not the desktop entry's: $(xprop -id "$window" WM_CLASS)"
fi

# Positions in the window: the layout's, below the menu bar (18 pixels high
# here; every point clicked lies at least 8 pixels inside its control, so a
# menu bar a few pixels higher or lower does not matter).
menu=19
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
trace_count() { local n; n=$(grep -c "$1" "$folder/test.txt" 2>/dev/null); echo "${n:-0}"; }
more_than() { [ "$(trace_count "$1")" -gt "$2" ]; }

# A drop-down list or a menu is a window of its own while it is open.
# The gym display, once open, is not counted: it stays open beside the main window.
gym=""
windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -cvx "${gym:-none}"; }
popup_open() { [ "$(windows)" -gt 1 ]; }
popup_closed() { [ "$(windows)" -eq 1 ]; }
# choose X Y KEYS...: opens the list or menu at (X, Y) and picks with KEYS.
choose() {
    local x=$1 y=$2; shift 2
    click "$x" "$y"
    poll "$timeout" popup_open || fail "nothing opened at $x, $y"
    xdotool key "$@"
    poll "$timeout" popup_closed || fail "what opened at $x, $y did not close"
}

# Choose the short script: it sorts first in the list.
choose 525 $((menu + 42)) Home Return
poll "$timeout" caption_is "Korvalindesset  2 metres   Version 4.0" || fail "the short script was not chosen: '$(caption)'"
say "script chosen"

# Start: the reset traces the start stage's lap time.
starts=$(trace_count "Stage 1   Interval")
click 80 $((menu + 48))
poll "$timeout" more_than "Stage 1   Interval" "$starts" || fail "Start did not start a run"
# Let a few laps go by (0.9 s each), then record the player.
beeps_before=$(trace_count "^ ")
poll "$timeout" more_than "^ " $((beeps_before + 1)) || fail "no beeps"
# View > Gym Display (the menu right of File): a window of its own that follows the run; F11
# makes it fill the screen. The beeps go on.
click 15 9
poll "$timeout" popup_open || fail "the File menu did not open"
xdotool key Right Return
find_gym() { gym=$(xdotool search --onlyvisible --name '^Gym Display' | head -n1); [ -n "$gym" ]; }
poll "$timeout" find_gym || fail "the gym display did not open"
xdotool key --window "$gym" F11
full_screen() { xdotool getwindowgeometry "$gym" | grep -q 'Geometry: 1280x1024'; }
poll "$timeout" full_screen || fail "F11 did not make the gym display fill the screen: $(xdotool getwindowgeometry "$gym")"
beeps_before=$(trace_count "^ ")
poll "$timeout" more_than "^ " $((beeps_before + 1)) || fail "no beeps with the gym display open"
# Back from full screen, and aside, clear of the controls clicked below.
xdotool key --window "$gym" F11
not_full_screen() { ! full_screen; }
poll "$timeout" not_full_screen || fail "F11 did not bring the gym display back from full screen"
xdotool windowmove "$gym" 1000 700
say "gym display open, full screen and back, beeps going on"
click 100 $((menu + 532))
# Bob by his shirt number: typed into the field right of the lists, then Enter;
# Ctrl+Z pressed in the field takes it back (the journal says so), and the
# number typed again records him once more.
journal="$folder/Recording journal.log"
journalled() { [ "$(grep -ac "$1" "$journal" 2>/dev/null)" -ge "$2" ]; }
click 760 $((menu + 42))
xdotool type --delay 50 2
xdotool key Return
poll "$timeout" journalled "Bob Smoke" 1 || fail "Bob was not recorded by his number"
xdotool key ctrl+z
poll "$timeout" journalled "CLEARED" 1 || fail "Ctrl+Z in the field did not take Bob's recording back"
xdotool type --delay 50 2
xdotool key Return
poll "$timeout" journalled "Bob Smoke" 3 || fail "Bob was not recorded again by his number"
starts=$(trace_count "Stage 1   Interval")
click 80 $((menu + 48))
poll "$timeout" more_than "Stage 1   Interval" "$starts" || fail "Stop did not stop the run"
say "run started, a player recorded by a click and one by his number, undone by Ctrl+Z and recorded again, run stopped"

# Save Results by its shortcut.
xdotool key ctrl+s
# The players' lines with one result each: date, stage:lap, metres, VO2 max
# and the test it came from.
result_of() { grep -aqE "^$1 *, *[0-9]+[/.-][0-9]+[/.-][0-9]+ *, *[0-9]+:[0-9]+ [0-9]+ [0-9]+[.,][0-9]{2} 0_quick_smoke_Script" \
               "$folder/SmokePlayers.txt"; }
saved() { result_of "Ann Smoke *, *1 *, *60" && result_of "Bob Smoke *, *2 *, *70"; }
poll "$timeout" saved || { cat "$folder/SmokePlayers.txt"; fail "the result was not saved"; }
say "saved: $(grep -a ' Smoke' "$folder/SmokePlayers.txt" | tr -d '\r' | tr '\n' '|')"

# File > Exit (the fourth entry; the separator is skipped).
click 15 9
poll "$timeout" popup_open || fail "the File menu did not open"
xdotool key Down Down Down Down Return
exited() { ! running; }
poll "$timeout" exited || fail "the program did not exit"
wait "$program_pid"
status=$?
[ "$status" -eq 0 ] || fail "the program exited with $status"
say "the program closed through its menu and exited with 0"
