#!/usr/bin/env bash
# Both tools under a file-size limit smaller than what they write: each ends
# with status 1 and one line saying "File too large", the old file is whole
# and alone in its folder (no temporary file left beside it), and the
# benchmark's table, printed into a pipe before the CSV is written, arrives
# whole.
# Usage: size_limit_test.sh <umbrarium_snapshot> <umbrarium_bench>
set -uo pipefail

snapshot=$1
bench=$2
. "$(dirname "$0")/scratch.sh"
[ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"

# In KiB: the picture and the two-count CSV below are both larger.
limit=1
old="the good old file"

# The folder holds the old file alone, and it is as it was.
expect_old_alone() {
    [ "$(ls -A "$work/$1")" = "$2" ] || fail "$1 holds: $(ls -A "$work/$1")"
    [ "$(cat "$work/$1/$2")" = "$old" ] || fail "$1/$2 was changed"
}

# The one line a tool said on standard error, and its status.
expect_too_large() {
    local name=$1 status=$2 err=$3
    [ "$status" -eq 1 ] || fail "$name ended with status $status: $(cat "$err")"
    [ "$(wc -l <"$err")" -eq 1 ] && grep -q "File too large" "$err" ||
        fail "$name said: $(cat "$err")"
}

mkdir "$work/snap" "$work/bench"
echo "$old" >"$work/snap/x.png"
echo "$old" >"$work/bench/run.csv"

(ulimit -f $limit && exec "$snapshot" -o "$work/snap/x.png") 2>"$work/snap.err"
expect_too_large snapshot $? "$work/snap.err"
expect_old_alone snap x.png

# The table goes into a pipe whose reader lies outside the limit.
(ulimit -f $limit && exec "$bench" --quick --bodies 2,3 --size 64x64 --csv "$work/bench/run.csv") \
    2>"$work/bench.err" | cat >"$work/table.txt"
status=${PIPESTATUS[0]}
grep -v '^round ' "$work/bench.err" >"$work/bench.said"
expect_too_large benchmark "$status" "$work/bench.said"
expect_old_alone bench run.csv
# A row per technique for each count, as the run without the limit prints.
rows=$(grep -c '| 64 x 64 ' "$work/table.txt")
[ "$rows" -eq 12 ] || fail "the table arrived with $rows rows:
$(cat "$work/table.txt")"
echo "both tools failed their write under the limit with one line and kept the old file"
