#!/usr/bin/env bash
# The sweep's plot tool on a sweep CSV of its own: the committed one
# (docs/accuracy-sweep.csv, as `umbrarium_bench --sweep` wrote it) draws one
# PNG of 900 x 600 and counts its unbeaten rows; a CSV without the sweep's
# columns, one whose line has a quoted comma, and one with no unbeaten row
# each end it with one line naming the fault and a non-zero status.
# Usage: sweep_plot_test.sh <tools/plot_sweep.sh> <docs/accuracy-sweep.csv>
set -uo pipefail

plot=$1
csv=$2
. "$(dirname "$0")/scratch.sh"

out=$("$plot" "$csv" "$work/sweep.png" 2>&1) || fail "the plot failed: $out"
size=$(identify -format '%wx%h' "$work/sweep.png") || fail "no PNG: $out"
[ "$size" = 900x600 ] || fail "PNG of $size"
unbeaten=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "unbeaten") c = i; next } $c == "yes"' "$csv" | wc -l)
# Of the rows scored: a row cut off (its note says so) has no figure to plot.
scored=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "note") c = i; next } $c == ""' "$csv" | wc -l)
[[ $out == *": $unbeaten rows unbeaten of $scored" ]] || fail "said: $out"

head -1 "$csv" | cut -d, -f1-9 >"$work/standard.csv"
echo 'None,Sphere,20,900,750,2.0,500,1.0,3.0' >>"$work/standard.csv"
head -1 "$csv" >"$work/quoted.csv"
sed -n 2p "$csv" | sed 's/,None,/,"None, again",/' >>"$work/quoted.csv"
grep -v ',yes,' "$csv" >"$work/none-unbeaten.csv"
for c in "standard.csv:no column" "quoted.csv:line 2 has" "none-unbeaten.csv:no row is marked unbeaten"; do
    file=${c%%:*} want=${c#*:}
    said=$("$plot" "$work/$file" "$work/bad.png" 2>&1) && fail "$file: drew a plot"
    [ "$(wc -l <<<"$said")" -eq 1 ] && [[ $said == *"$want"* ]] || fail "$file: said '$said'"
done
echo "sweep plot: ok"
