#!/usr/bin/env bash
# Drives the real program from outside, as a person would: waits for its
# window, looks at it, holds w, picks "None" in the "Shadows:" list with two
# clicks, opens the Explore window with F1 and scrolls it with the wheel, and
# presses Escape. Needs an X display with xdotool and ImageMagick.
# Usage: end_to_end.sh <path to the umbrarium binary>
set -uo pipefail

program=$1
. "$(dirname "$0")/script_support.sh"

[ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"

# Ground lit from straight above: 0.6 grey times 0.9, in 8 bits.
ground=138
# The strip's frame-rate readout changes every frame; pictures are compared
# above the strip only, where nothing moves unless the camera or the
# technique does.

# In a sanitizer build the program keeps the GL driver loaded, so the leak
# checker's suppressions cover the driver's own allocations and Escape still
# ends it with status 0.
"$program" >"$work/program.log" 2>&1 &
pid=$!

window=$(timeout 60 xdotool search --sync --name '^Umbrarium$' | head -n 1)
[ -n "$window" ] || fail "no window titled Umbrarium appeared"
[ "$(xdotool getwindowname "$window")" = Umbrarium ] || fail "the window's title is not Umbrarium"
xdotool windowmove --sync "$window" 0 0
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 900 ] && [ "$HEIGHT" = 750 ] || fail "the window is ${WIDTH}x$HEIGHT, not 900x750"
# Let it draw, and put the pointer and the keyboard focus on the 3D view.
xdotool mousemove --window "$window" 450 150
xdotool windowfocus "$window"
sleep 1

shot() { import -window "$window" "$work/$1.png" || fail "no screenshot of the window"; }
# "r g b" of pixel (x, y), from the top left.
pixel() {
    convert "$work/$1.png" -crop "1x1+$2+$3" +repage \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}
near() { # near "r g b" grey tolerance
    read -r r g b <<<"$1"
    for c in "$r" "$g" "$b"; do
        [ $((c > $2 ? c - $2 : $2 - c)) -le "$3" ] || return 1
    done
}
# Pixels darker than a quarter grey in the band of the 3D view just above the strip.
darkPixels() {
    convert "$work/$1.png" -crop "900x110+0+$((top - 110))" +repage -colorspace gray \
        -threshold 25% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Pixels that differ between two pictures above the strip.
changedPixels() {
    local count
    count=$(compare -metric AE "$work/$1.png[900x${top}+0+0]" "$work/$2.png[900x${top}+0+0]" \
        null: 2>&1 | cut -d' ' -f1)
    printf '%.0f' "$count" # ImageMagick may print large counts in exponent form
}

# Waits until two pictures in a row agree above the strip, the last one in $1.png.
settle() {
    shot "$1"
    for _ in $(seq 40); do
        sleep 0.2
        shot settling
        [ "$(changedPixels "$1" settling)" -eq 0 ] && return
        mv "$work/settling.png" "$work/$1.png"
    done
    fail "the picture does not come to rest"
}

shot start
# The strip: from just inside its border up, the rows of its background
# colour down the left edge.
stripColour=$(pixel start 3 745)
top=746
while [ "$top" -gt 0 ] && [ "$(pixel start 3 $((top - 1)))" = "$stripColour" ]; do
    top=$((top - 1))
done
strip=$((750 - top))
[ "$strip" -ge 60 ] && [ "$strip" -le 250 ] ||
    fail "no control strip along the bottom (rows of its colour: $strip)"
near "$stripColour" "$ground" 10 && fail "the strip has the ground's colour"
# The ground above it, unshadowed far from the bodies, on both sides.
for spot in "60 $((top - 5))" "60 $((top - 60))" "840 $((top - 30))"; do
    set -- $spot
    near "$(pixel start "$1" "$2")" "$ground" 3 ||
        fail "ground at ($1, $2) is $(pixel start "$1" "$2"), not $ground grey"
done
shadowed=$(darkPixels start)
[ "$shadowed" -gt 500 ] || fail "no shadows under \"Shadow Volumes\" ($shadowed dark pixels)"

# Holding w flies the camera forward.
xdotool keydown w
sleep 0.6
xdotool keyup w
settle walked
[ "$(changedPixels start walked)" -gt 1000 ] || fail "holding w did not change the picture"

# A click on the "Shadows:" list opens its menu over the 3D view...
xdotool mousemove --window "$window" 120 $((top + 17)) click 1
menu=
for _ in $(seq 40); do
    sleep 0.25
    shot menu
    menu=$(convert "$work/walked.png[900x${top}+0+0]" "$work/menu.png[900x${top}+0+0]" \
        -compose difference -composite -threshold 0 -format '%@' info:)
    [[ "$menu" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && break
done
[[ "$menu" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no menu opened ($menu)"
menuX=${BASH_REMATCH[3]} menuTop=${BASH_REMATCH[4]}
# ...and a click on its first entry, "None", chooses it: the shadows are gone.
xdotool mousemove --window "$window" $((menuX + 20)) $((menuTop + 14)) click 1
for _ in $(seq 40); do
    sleep 0.25
    shot none
    shadowed=$(darkPixels none)
    [ "$shadowed" -eq 0 ] && break
done
[ "$shadowed" -eq 0 ] ||
    fail "shadows left after a click on the menu's top entry at ($((menuX + 20)), $((menuTop + 14))) ($shadowed dark pixels)"
[ "$(changedPixels walked none)" -gt 1000 ] || fail "choosing \"None\" did not change the picture"

# F1 docks the Explore window along the right edge, and the mouse wheel
# over it, sent as the X server sends it, scrolls it: its top rows (the
# section headers, no figures) move, and the 3D view beside it stays as it was.
xdotool mousemove --window "$window" 750 200
xdotool key F1
sleep 1
shot docked
[ "$(changedPixels none docked)" -gt 1000 ] || fail "F1 did not show the Explore window"
xdotool click 5 click 5 click 5
sleep 1
shot scrolled
panelTop=$(compare -metric AE "$work/docked.png[260x80+620+20]" "$work/scrolled.png[260x80+620+20]" \
    null: 2>&1 | cut -d' ' -f1)
[ "$(printf '%.0f' "$panelTop")" -gt 100 ] || fail "the wheel did not scroll the Explore window"
viewLeft=$(compare -metric AE "$work/docked.png[580x${top}+0+0]" "$work/scrolled.png[580x${top}+0+0]" \
    null: 2>&1 | cut -d' ' -f1)
[ "$(printf '%.0f' "$viewLeft")" -eq 0 ] || fail "the wheel changed the 3D view ($viewLeft pixels)"

# Escape ends the program with status 0, also on a quick tap whose press
# and release both arrive between two frames.
xdotool key Escape
expectEndedCleanly
echo "PASS"
