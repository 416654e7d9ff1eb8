# Sourced by the tools' scripts after they set $me: fail MESSAGE [STATUS]
# says what went wrong in one line on standard error, named for the script,
# and ends it with status 1, or STATUS.
fail() {
    echo "$me: $1" >&2
    exit "${2:-1}"
}
