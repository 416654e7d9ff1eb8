#!/usr/bin/env bash
# The README's run command, scripts/run, as a new user meets it: in a fresh
# clone of the repository's committed HEAD, with nothing of any other build.
# Without a display it builds the program and stops with the hint, which must
# name the program it built; with the display it must open the window, and
# Escape must end it with status 0. Needs git and xdotool.
# Usage: run_command.sh <source tree> <build jobs>
set -uo pipefail

source_tree=$1
jobs=$2
. "$(dirname "$0")/script_support.sh"

[ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"
revision=$(git -C "$source_tree" rev-parse HEAD) || fail "$source_tree is not a git checkout"
clone=$work/umbrarium
git clone --quiet "$source_tree" "$clone" >"$work/clone.log" 2>&1 &&
    git -C "$clone" checkout --quiet --detach "$revision" >>"$work/clone.log" 2>&1 ||
    fail "no clone of $revision"
# The run command builds with as many jobs as it is given here, not one per
# core: the other tests run beside it.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

# Without a display: the build, then the hint naming the built program.
env -u DISPLAY "$clone/scripts/run" >"$work/build.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without a display the run command ended with status $status, not 1"
hint=$(grep '^umbrarium: no X display' "$work/build.log") || fail "no hint about the missing display"
program=${hint##* }
[ -x "$program" ] || fail "the hint names $program, which is not the built program"
case $program in
"$clone"/*) ;;
*) fail "the hint names $program, outside the clone" ;;
esac

# With the display: the window, then Escape.
"$clone/scripts/run" >"$work/run.log" 2>&1 &
pid=$!
# Other tests' windows carry the same title: this one is found by its process.
window=$(timeout 120 xdotool search --sync --pid "$pid" --name '^Umbrarium$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window titled Umbrarium appeared (run command status: $(
    kill -0 "$pid" 2>/dev/null && echo running || { wait "$pid"; echo $?; }))"
# Sent to the window itself, so that no other test's focus or pointer matters.
xdotool key --window "$window" Escape 2>/dev/null # (Xvfb has no focus to tell it of)
# The key waits in the queue until the first frame, which beside the other
# tests on a busy machine may take its shaders several seconds to compile.
expectEndedCleanly 60
echo "PASS"
