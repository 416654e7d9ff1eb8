#!/usr/bin/env bash
# Draws the benchmark's quality-against-cost sweep as one PNG with gnuplot:
# every row's wrong % against the exact shadow over its milliseconds per
# frame, one colour per technique ("Shadow Maps" by its bias), the rows that
# no other beats in both (cheaper and less wrong) ringed and named. A sweep
# with a light size (--light-size, its CSV's mean_error cells filled) is
# drawn by the mean visibility error against the soft reference instead,
# "Shadow Maps" by its filter, the soft ones among them. Reads the
# CSV that `umbrarium_bench --sweep --csv FILE` writes; its cells hold no
# commas (the sweep's labels are written without), so a line splits on them.
# Usage: tools/plot_sweep.sh CSV [PNG]   (default PNG: docs/images/accuracy-sweep.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
me=plot_sweep.sh
. "$root/tools/fail.sh"
[ $# -ge 1 ] && [ $# -le 2 ] || fail "usage: tools/plot_sweep.sh CSV [PNG]" 2
csv=$1
png=${2:-$root/docs/images/accuracy-sweep.png}
[ -r "$csv" ] || fail "cannot read $csv"
[ -d "$(dirname "$png")" ] || fail "$(dirname "$png") is not a folder"

"$root/scripts/install-deps" tools
command -v gnuplot >/dev/null || fail "gnuplot is missing (scripts/install-deps tools installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One data file per series: none.dat ... for the other techniques by name,
# bias<b>.dat for "Shadow Maps" at bias b (ms, wrong %), and unbeaten.dat
# (ms, wrong %, label) for the rows no other beats.
awk -F, -v work="$work" '
    { sub(/\r$/, "") }
    NR == 1 {
        columns = NF
        for (i = 1; i <= NF; i++) col[$i] = i
        split("technique ms_per_frame wrong_percent map_bias map_filter label unbeaten note", need, " ")
        for (i in need) if (!(need[i] in col)) { print "no column " need[i] " (not a sweep'"'"'s CSV?)"; bad = 1; exit }
        next
    }
    NF != columns { print "line " NR " has " NF " cells, not " columns; bad = 1; exit }
    $col["note"] != "" || $col["ms_per_frame"] == "" { next }
    {
        soft = ("mean_error" in col) && $col["mean_error"] != ""
        if (soft) print "soft" > (work "/soft")
        y = soft ? $col["mean_error"] : $col["wrong_percent"]
        series = $col["map_bias"] == "" ? $col["technique"] \
                 : soft ? "Shadow Maps, " $col["map_filter"] : "Shadow Maps, bias " $col["map_bias"]
        if (!(series in file)) { file[series] = work "/s" ++n ".dat"; print series > (work "/series.txt") }
        print $col["ms_per_frame"], y > file[series]
        if ($col["unbeaten"] == "yes")
            print $col["ms_per_frame"], y, "\"" $col["label"] "\"" > (work "/unbeaten.dat")
        rows++
    }
    END { if (bad) exit 1; if (!rows) { print "no timed rows"; exit 1 } }
' "$csv" >"$work/awk.err" || fail "$csv: $(head -1 "$work/awk.err")"
[ -s "$work/unbeaten.dat" ] || fail "$csv: no row is marked unbeaten"
mapfile -t series <"$work/series.txt"

colours=("#808080" "#e69f00" "#56b4e9" "#009e73" "#d55e00" "#0072b2" "#cc79a7" "#000000" "#f0e442"
    "#8c564b" "#9467bd" "#17becf" "#bcbd22" "#7f7f7f")
((${#series[@]} <= ${#colours[@]})) || fail "$csv: more series than colours"
parts=()
for i in "${!series[@]}"; do
    parts+=("\"$work/s$((i + 1)).dat\" using 1:2 with points pt 7 ps 1 lc rgb \"${colours[i]}\" title \"${series[i]}\"")
done
parts+=("\"$work/unbeaten.dat\" using 1:2 with points pt 6 ps 2.2 lw 2 lc rgb \"black\" title \"no other row cheaper and less wrong\"")
parts+=("\"$work/unbeaten.dat\" using 1:2:3 with labels left offset 1.2,0.6 font ',9' notitle")

if [ -e "$work/soft" ]; then
    title='Visibility against the soft reference, and what a frame costs (spheres, 900 x 750)'
    ylabel='mean absolute visibility error over the pixels facing the light'
else
    title='Wrong pixels against the exact shadow, and what a frame costs (spheres, 900 x 750)'
    ylabel='wrong % of the pixels facing the light'
fi
gnuplot <<GNUPLOT || fail "gnuplot could not draw the plot"
set terminal pngcairo size 900,600 font 'DejaVu Sans,10'
set output '$png'
set title '$title'
set xlabel 'ms per frame'
set ylabel '$ylabel'
set key inside right top box opaque
set grid
set xrange [0:*]
set yrange [0:*]
set offsets 0, graph 0.15, graph 0.05, 0
plot $(IFS=,; echo "${parts[*]}")
GNUPLOT
echo "wrote $png: $(wc -l <"$work/unbeaten.dat") rows unbeaten of $(cat "$work"/s*.dat | wc -l)"
