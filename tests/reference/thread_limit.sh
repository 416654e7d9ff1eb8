#!/usr/bin/env bash
# The snapshot tool's figures against the exact shadow under a limit on the
# user's processes that leaves room for a few threads (ulimit -u counts
# them): the ray tracer runs on the threads the process may start and the
# run ends with its figures and status 0, three times out of three, instead
# of a worker's failing start aborting it. It runs as a user of its own
# (nobody, when run as root, whom the limit does not bind) on an X server of
# its own, which that user may open. Mesa's llvmpipe waits for ever on
# rasteriser threads it could not start, so it is given two.
# Usage: thread_limit.sh <umbrarium_snapshot>
set -uo pipefail

snapshot=$(realpath "$1")
. "$(dirname "$0")/../tools/scratch.sh"
chmod 777 "$work"

# The threads the run may add to those the user has now: the tool's own,
# llvmpipe's two, and a few for the ray tracer, so that its workers must
# be fewer than the machine's cores.
room=8
if [ "$(id -u)" -eq 0 ]; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    base=$(ps -L -u 65534 --no-headers | wc -l)
else
    as=()
    base=$(ps -L -u "$(id -u)" --no-headers | wc -l)
fi
limit=$((base + room))
[ "$(nproc)" -gt $((room - 4)) ] || fail "this machine has too few cores for the limit to bind"

exec 3<> >(:)
Xvfb -displayfd 3 -ac -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 20 display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

for run in 1 2 3; do
    DISPLAY=:$display LP_NUM_THREADS=2 timeout 120 "${as[@]}" bash -c \
        'ulimit -u '"$limit"' && cd "$1" && exec "$2" --accuracy -o out.png' _ "$work" "$snapshot" \
        >"$work/out.txt" 2>"$work/err.txt"
    status=$?
    [ $status -eq 0 ] || fail "run $run under ulimit -u $limit ended with status $status: $(cat "$work/err.txt")"
    grep -q '^Shadow Volumes: wrong .* pixels facing the light$' "$work/out.txt" ||
        fail "run $run printed: $(cat "$work/out.txt")"
    [ -s "$work/out.png" ] || fail "run $run wrote no picture"
    rm -f "$work/out.png"
done
echo "thread_limit: 3 runs under ulimit -u $limit measured against the exact shadow"
