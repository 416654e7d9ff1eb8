#!/usr/bin/env bash
# The README's run command, scripts/run, as a new user meets it: in a fresh
# copy of the source tree as a downloaded archive holds it (no git, no build
# folder), with nothing of any other build.
# Two steps, as two tests:
#   build: copies into the folder given (anything there before goes) and runs
#     the command without a display: it must build the program and stop with
#     the hint, which must name the program it built;
#   window: runs the command in that copy again under the display: it must
#     open the window, and Escape must end it with status 0; the copy then goes.
# The window step must be the only program on the display: the window has no
# mark but its title, which every test's window shares.
# Needs tar and xdotool, no git: the source tree need not be a checkout.
# Usage: run_command.sh build <copy folder> <source tree> <build jobs>
#        run_command.sh window <copy folder>
set -uo pipefail

step=$1
clone=$2
. "$(dirname "$0")/script_support.sh"

case $step in
build)
    source_tree=$3
    [ -x "$source_tree/scripts/run" ] || fail "$source_tree holds no scripts/run"
    rm -rf "$clone"
    mkdir -p "$clone" || fail "cannot make $clone"
    # Every file but version control's and the build folders' (any folder
    # holding a CMakeCache.txt, this copy's own parent among them).
    tar -C "$source_tree" --exclude-vcs --exclude-tag-all=CMakeCache.txt -cf - . 2>"$work/copy.log" |
        tar -C "$clone" -xf - 2>>"$work/copy.log" || fail "no copy of $source_tree: $(cat "$work/copy.log")"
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
    *) fail "the hint names $program, outside the copy" ;;
    esac
    ;;
window)
    trap 'cleanup; rm -rf "$clone"' EXIT
    [ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"
    [ -x "$clone/scripts/run" ] || fail "no copy in $clone: the build step runs first"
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
