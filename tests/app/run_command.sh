#!/usr/bin/env bash
# The README's run command, scripts/run, as a new user meets it: in a fresh
# clone of the repository's committed HEAD, with nothing of any other build.
# Two steps, as two tests:
#   build: clones into the folder given (anything there before goes) and runs
#     the command without a display: it must build the program and stop with
#     the hint, which must name the program it built;
#   window: runs the command in that clone again under the display: it must
#     open the window, and Escape must end it with status 0; the clone then goes.
# The window step must be the only program on the display: the window has no
# mark but its title, which every test's window shares.
# Needs git and xdotool.
# Usage: run_command.sh build <clone folder> <source tree> <build jobs>
#        run_command.sh window <clone folder>
set -uo pipefail

step=$1
clone=$2
. "$(dirname "$0")/script_support.sh"

case $step in
build)
    source_tree=$3
    revision=$(git -C "$source_tree" rev-parse HEAD) || fail "$source_tree is not a git checkout"
    rm -rf "$clone"
    git clone --quiet "$source_tree" "$clone" >"$work/clone.log" 2>&1 &&
        git -C "$clone" checkout --quiet --detach "$revision" >>"$work/clone.log" 2>&1 ||
        fail "no clone of $revision"
    # As many build jobs as given here, not one per core: the other tests
    # run beside it.
    CMAKE_BUILD_PARALLEL_LEVEL=$4 env -u DISPLAY "$clone/scripts/run" >"$work/build.log" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "without a display the run command ended with status $status, not 1"
    hint=$(grep '^umbrarium: no X display' "$work/build.log") ||
        fail "no hint about the missing display"
    program=${hint##* }
    [ -x "$program" ] || fail "the hint names $program, which is not the built program"
    case $program in
    "$clone"/*) ;;
    *) fail "the hint names $program, outside the clone" ;;
    esac
    ;;
window)
    trap 'cleanup; rm -rf "$clone"' EXIT
    [ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"
    [ -x "$clone/scripts/run" ] || fail "no clone in $clone: the build step runs first"
    "$clone/scripts/run" >"$work/run.log" 2>&1 &
    pid=$!
    window=$(timeout 60 xdotool search --sync --name '^Umbrarium$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window titled Umbrarium appeared"
    windows=$(xdotool search --name '^Umbrarium$' 2>/dev/null | wc -l)
    [ "$windows" -eq 1 ] || fail "$windows windows titled Umbrarium: which is the program's is unknown"
    # Sent to the window itself, whatever has the focus.
    xdotool key --window "$window" Escape 2>/dev/null # (Xvfb has no focus to tell of)
    expectEndedCleanly
    ;;
*) fail "unknown step $step (build or window)" ;;
esac
echo "PASS"
