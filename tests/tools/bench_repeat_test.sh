#!/usr/bin/env bash
# The benchmark's figures against the exact shadow reproduce: two short runs
# with --accuracy, whose timed frames reach different moments of the fall on
# the real clock, write the same false, missed, wrong and indistinct
# percentages for every row, scored at the one fixed moment; and the figures
# are there ("None" misses a share of the pixels, and shows no false shadow).
# Two runs with --stability alike write the same figures and flicker along
# the scripted move, and "None" never flickers while the coarse map does.
# Usage: bench_repeat_test.sh <umbrarium_bench>
set -uo pipefail

bench=$1
. "$(dirname "$0")/scratch.sh"
[ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"

figures() {
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        { print $col["technique"], $col["false_percent"], $col["missed_percent"],
                $col["wrong_percent"], $col["indistinct_percent"] }' "$1"
}
for run in 1 2; do
    # The second run times more frames, so that its last timed frame lies
    # further into the fall than the first run's.
    frames=$((run * 10))
    "$bench" --frames "$frames" --bodies 20 --size 640x480 --accuracy --csv "$work/run$run.csv" \
        >"$work/bench$run.out" 2>"$work/bench$run.err" ||
        fail "run $run failed: $(tail -3 "$work/bench$run.err")"
    figures "$work/run$run.csv" >"$work/figures$run"
done
first=$(cat "$work/figures1")
[ "$(wc -l <<<"$first")" -gt 1 ] || fail "no rows scored: $first"
[ "$first" == "$(cat "$work/figures2")" ] ||
    fail "two runs scored differently:
$first
against
$(cat "$work/figures2")"
read -r _ false missed _ _ < <(grep '^None ' "$work/figures1") ||
    fail "no \"None\" row: $first"
awk -v f="$false" -v m="$missed" 'BEGIN { exit !(f == 0 && m > 0.5) }' ||
    fail "\"None\" reads $false % false, $missed % missed: not a measured picture"

flicker() {
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        { print $col["technique"], $col["wrong_percent"], $col["flicker_percent"] }' "$1"
}
for run in 1 2; do
    frames=$((run * 10))
    "$bench" --frames "$frames" --bodies 20 --size 480x400 --stability --move light \
        --csv "$work/move$run.csv" >"$work/move$run.out" 2>"$work/move$run.err" ||
        fail "run $run along the move failed: $(tail -3 "$work/move$run.err")"
    flicker "$work/move$run.csv" >"$work/flicker$run"
done
first=$(cat "$work/flicker1")
[ "$first" == "$(cat "$work/flicker2")" ] ||
    fail "two runs along the move scored differently:
$first
against
$(cat "$work/flicker2")"
read -r _ _ none < <(grep '^None ' "$work/flicker1") || fail "no \"None\" row: $first"
read -r _ _ _ maps < <(grep '^Shadow Maps ' "$work/flicker1") ||
    fail "no \"Shadow Maps\" row: $first"
awk -v n="$none" -v m="$maps" 'BEGIN { exit !(n == 0 && m > 0) }' ||
    fail "along the move \"None\" flickers $none %, \"Shadow Maps\" $maps %"
grep -q 'along the move "light"' "$work/move1.out" || fail "no line names the move"
echo "PASS: two runs scored every row alike, at the fixed moment and along the move"
