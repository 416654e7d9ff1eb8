# Sourced by the tools' shell tests: a scratch folder $work, removed at exit,
# and fail, which says what failed in one line and ends the test.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
