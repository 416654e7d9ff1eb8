#!/usr/bin/env bash
# Times two builds against each other in one run: their frame benchmarks take
# turns, so that other work on the machine slows both alike, and each row's
# speed-up is the median over the turns of the older build's milliseconds per
# frame over the newer one's in the same turn.
# Usage: tools/bench_compare.sh old-build new-build [turns [bench options...]]
#        (default 3 turns of the full benchmark; starts its own Xvfb when no
#        display is set)
set -euo pipefail
old=$1/tools/umbrarium_bench
new=$2/tools/umbrarium_bench
turns=${3:-3}
shift 3 2>/dev/null || shift $#
for b in "$old" "$new"; do
    if [ ! -x "$b" ]; then
        echo "bench_compare.sh: no $b; build it first" >&2
        exit 1
    fi
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$(dirname "$(dirname "$old")")" \
        "$(dirname "$(dirname "$new")")" "$turns" "$@"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((t = 1; t <= turns; t++)); do
    echo "turn $t of $turns" >&2
    "$old" "$@" >"$out/old.$t" 2>/dev/null
    "$new" "$@" >"$out/new.$t" 2>/dev/null
done
sed -n '1,4p' "$out/new.1"
# Each turn's table rows: technique, model and milliseconds per frame.
awk -F'|' -v turns="$turns" '
    function trim(s) { gsub(/^ +| +$/, "", s); return s }
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    FNR == 1 { side = FILENAME ~ /old\./ ? "old" : "new"; turn = FILENAME; sub(/.*\./, "", turn) }
    /^\| / && $4 ~ /[0-9]/ {
        key = trim($2) "|" trim($3)
        if (!(key in seen)) { seen[key] = 1; order[++rows] = key }
        ms[side, key, turn] = trim($4)
    }
    END {
        printf "| technique              | model  | before ms | after ms | after fps | speed-up |\n"
        printf "|------------------------|--------|----------:|---------:|----------:|---------:|\n"
        for (r = 1; r <= rows; r++) {
            k = order[r]
            split(k, f, "|")
            # A row the older build does not have gets no speed-up.
            if (!(("old", k, 1) in ms)) {
                for (t = 1; t <= turns; t++) n[t] = ms["new", k, t]
                mn = median(n, turns)
                printf "| %-22s | %-6s | %9s | %8.2f | %9.1f | %8s |\n", f[1], f[2], "-", mn, 1000 / mn, "-"
                continue
            }
            for (t = 1; t <= turns; t++) {
                o[t] = ms["old", k, t]; n[t] = ms["new", k, t]; s[t] = o[t] / n[t]
            }
            mo = median(o, turns); mn = median(n, turns); sp = median(s, turns)
            printf "| %-22s | %-6s | %9.2f | %8.2f | %9.1f | %7.2fx |\n", f[1], f[2], mo, mn, 1000 / mn, sp
        }
    }' "$out"/old.* "$out"/new.*
