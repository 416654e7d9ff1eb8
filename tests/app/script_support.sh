# Sourced by the shell tests that start the real program: a scratch folder
# $work, removed at exit with the program of $pid (if still running) ended;
# fail, which shows the tail of every log in $work; and the wait for the
# program to end with status 0 after Escape.

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# fail MESSAGE: says what failed, shows the logs, and ends the test.
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $(basename "$log"):" >&2
        tail -n 40 "$log" >&2
    done
    exit 1
}

# After Escape: the program of $pid ends within ten seconds, with status 0.
expectEndedCleanly() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program"
    wait "$pid"
    local status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
