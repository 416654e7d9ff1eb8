#!/usr/bin/env bash
# The real program with a -geometry: a place alone ("+10+20", "-10-20") opens
# the start size there, counted from the edges named; a size with a place
# opens that size; a size wider than the driver can draw opens and keeps
# running. Each window then ends with status 0 on Escape. It runs on a
# display of its own (xvfb-run), as it finds its window by its title.
# Usage: xvfb-run -a -s '-screen 0 1280x1024x24' window_geometry.sh <umbrarium>
set -uo pipefail

program=$1
# The program's start size, as end_to_end.sh finds it too.
start_w=900
start_h=750
. "$(dirname "$0")/script_support.sh"
[ -n "${DISPLAY:-}" ] || fail "needs an X display of its own: run it under xvfb-run"
screen=$(xdotool getdisplaygeometry)
screen_w=${screen% *} screen_h=${screen#* }

# geometry, then the size and place the window must have ("-" for a place
# that is not checked: past the screen the server may move it).
cases=(
    "+10+20 $start_w $start_h 10 20"
    "-10-20 $start_w $start_h $((screen_w - 10 - start_w)) $((screen_h - 20 - start_h))"
    "640x480-0+5 640 480 $((screen_w - 640)) 5"
    "=300x200 300 200 - -"
    "16385x100+0+0 16385 100 - -"
)
for c in "${cases[@]}"; do
    read -r geometry w h x y <<<"$c"
    "$program" -geometry "$geometry" >"$work/program.log" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --name '^Umbrarium$' | head -n 1)
    [ -n "$window" ] || fail "-geometry $geometry: no window"
    # A few frames drawn, then still running.
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "-geometry $geometry: the program ended"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH x $HEIGHT" = "$w x $h" ] || fail "-geometry $geometry: a window of $WIDTH x $HEIGHT, not $w x $h"
    [ "$x" = - ] || [ "$X $Y" = "$x $y" ] || fail "-geometry $geometry: the window at $X $Y, not $x $y"
    xdotool mousemove --window "$window" 5 5
    xdotool windowfocus "$window"
    xdotool key Escape
    expectEndedCleanly
done
echo "PASS"
