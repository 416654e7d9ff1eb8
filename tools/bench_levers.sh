#!/usr/bin/env bash
# Times levers one at a time: each commit given is one lever, built beside
# the commit before it (its first parent), each in a git worktree of its own,
# and the two builds' benchmarks set against each other in turns by
# tools/bench_compare.sh, so that each lever's gain comes from two builds that
# differ by that lever alone, timed under the same load.
# Usage: tools/bench_levers.sh work-dir turns commit[,commit...] [bench options...]
#        (work-dir keeps the worktrees and their builds, so that a second run
#        of the same commits builds nothing again; the benchmark alone is built)
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 work-dir turns commit[,commit...] [bench options...]" >&2
    exit 2
fi
work=$1
turns=$2
IFS=, read -r -a commits <<<"$3"
shift 3
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The benchmark of a commit, built in its worktree; its folder on stdout.
built() {
    local sha tree
    sha=$(git -C "$here" rev-parse --verify --quiet "$1^{commit}") || {
        echo "bench_levers.sh: no commit $1" >&2
        exit 1
    }
    tree=$work/${sha:0:12}
    [ -d "$tree" ] || git -C "$here" worktree add --detach "$tree" "$sha" >/dev/null 2>&1
    if [ ! -x "$tree/build/tools/umbrarium_bench" ]; then
        echo "building ${sha:0:12}" >&2
        TARGETS=umbrarium_bench "$tree/scripts/build" "$tree/build" >"$tree/build.log" 2>&1 || {
            echo "bench_levers.sh: ${sha:0:12} did not build: $(tail -3 "$tree/build.log")" >&2
            exit 1
        }
    fi
    echo "$tree/build"
}

for c in "${commits[@]}"; do
    before=$(built "$c^")
    after=$(built "$c")
    echo
    echo "lever $(git -C "$here" log -1 --format='%h: %s' "$c")"
    echo
    "$here/tools/bench_compare.sh" "$before" "$after" "$turns" "$@"
done
