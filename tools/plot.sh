#!/usr/bin/env bash
# Draws the frame benchmark's scaling run as two PNG plots with gnuplot: the
# milliseconds per frame against the number of bodies (both axes on a log
# scale), and against the window's pixels, one colour per technique and one
# dash pattern per window size or body count. Reads the CSV that
# `umbrarium_bench --bodies LIST --size LIST --csv FILE` writes (rows of
# spheres; cut-off rows are left out, so their line ends early).
# Usage: tools/plot.sh [--image WxH] CSV [DIR]
#   writes DIR/bench-bodies.png and DIR/bench-pixels.png (default DIR:
#   docs/images), each W x H pixels (default 900x560).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
me=plot.sh
. "$root/tools/fail.sh"

# Wide enough for the legend beside the plot, and the width of the pictures in docs/.
image=900x560
if [ "${1:-}" = --image ]; then
    [ $# -ge 2 ] || fail "--image needs a size WxH" 2
    image=$2
    shift 2
fi
[[ $image =~ ^([0-9]{1,5})x([0-9]{1,5})$ ]] || fail "--image: '$image' is not WIDTHxHEIGHT" 2
width=$((10#${BASH_REMATCH[1]}))
height=$((10#${BASH_REMATCH[2]}))
((width >= 200 && width <= 4000 && height >= 200 && height <= 4000)) ||
    fail "--image: '$image' is out of range (200 to 4000 each)" 2
[ $# -ge 1 ] && [ $# -le 2 ] || fail "usage: tools/plot.sh [--image WxH] CSV [DIR]" 2
csv=$1
out=${2:-$root/docs/images}
[ -r "$csv" ] || fail "cannot read $csv"
[ -d "$out" ] && [ -w "$out" ] || fail "$out is not a folder that can be written"

"$root/scripts/install-deps" tools
command -v gnuplot >/dev/null || fail "gnuplot is missing (scripts/install-deps tools installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Splits the CSV into one data file per line of each plot: b<t>_<s>.dat
# (bodies, ms) for technique t in window s, and p<t>_<n>.dat (megapixels,
# ms) for technique t with n bodies; the names of t, s and n go to
# techniques.txt, sizes.txt and counts.txt in the order they first appear.
awk -v work="$work" '
    # Fields of one CSV line, quoted fields included.
    function split_csv(line, f,    n, i, c, quoted, cur) {
        n = 0; cur = ""; quoted = 0
        for (i = 1; i <= length(line); i++) {
            c = substr(line, i, 1)
            if (quoted) {
                if (c == "\"" && substr(line, i + 1, 1) == "\"") { cur = cur c; i++ }
                else if (c == "\"") quoted = 0
                else cur = cur c
            } else if (c == "\"") quoted = 1
            else if (c == ",") { f[++n] = cur; cur = "" }
            else cur = cur c
        }
        f[++n] = cur
        return n
    }
    function index_of(list, count, name,    i) {
        for (i = 1; i <= count[0]; i++) if (list[i] == name) return i
        list[++count[0]] = name
        print name > (work "/" count["file"])
        return count[0]
    }
    BEGIN { nt[0] = ns[0] = nn[0] = 0; nt["file"] = "techniques.txt"
            ns["file"] = "sizes.txt"; nn["file"] = "counts.txt" }
    { sub(/\r$/, "") }
    NR == 1 {
        n = split_csv($0, h)
        for (i = 1; i <= n; i++) col[h[i]] = i
        split("technique model bodies width height ms_per_frame note", need, " ")
        for (i in need) if (!(need[i] in col)) { print "no column " need[i] " (not the benchmark'"'"'s CSV?)"; bad = 1; exit }
        next
    }
    {
        split_csv($0, f)
        if (f[col["model"]] != "Sphere" || f[col["note"]] != "" || f[col["ms_per_frame"]] == "") next
        t = index_of(tl, nt, f[col["technique"]])
        s = index_of(sl, ns, f[col["width"]] " x " f[col["height"]])
        c = index_of(cl, nn, f[col["bodies"]])
        print f[col["bodies"]], f[col["ms_per_frame"]] >> (work "/b" t "_" s ".dat")
        print f[col["width"]] * f[col["height"]] / 1e6, f[col["ms_per_frame"]] >> (work "/p" t "_" c ".dat")
        rows++
    }
    END { if (bad) exit 1; if (!rows) { print "no timed rows of spheres"; exit 1 } }
' "$csv" >"$work/awk.err" || fail "$csv: $(head -1 "$work/awk.err")"
for f in "$work"/*.dat; do sort -g -o "$f" "$f"; done

mapfile -t techniques <"$work/techniques.txt"
mapfile -t sizes <"$work/sizes.txt"
mapfile -t counts <"$work/counts.txt"

# One colour per technique, in the benchmark's order.
colours=("#808080" "#e69f00" "#56b4e9" "#009e73" "#d55e00" "#0072b2" "#cc79a7" "#000000")
((${#techniques[@]} <= ${#colours[@]})) || fail "$csv: more techniques than colours"

# The plot command: a line per technique and group (dash pattern by group),
# the techniques named in the key once, the groups by a black sample each.
plot_lines() {
    local prefix=$1 groupTitle=$2
    shift 2
    local groups=("$@") parts=() t g
    for t in "${!techniques[@]}"; do
        for g in "${!groups[@]}"; do
            local file="$work/$prefix$((t + 1))_$((g + 1)).dat" title=notitle
            [ -s "$file" ] || continue
            ((g == 0)) && title="title \"${techniques[t]}\""
            parts+=("\"$file\" using 1:2 with linespoints lw 2 pt 7 ps 0.8 dt $((g + 1)) lc rgb \"${colours[t]}\" $title")
        done
    done
    if ((${#groups[@]} > 1)); then
        for g in "${!groups[@]}"; do
            parts+=("NaN with lines lw 2 dt $((g + 1)) lc rgb \"black\" title \"${groups[g]}$groupTitle\"")
        done
    fi
    local IFS=,
    echo "plot ${parts[*]}"
}

tics=$(IFS=,; echo "${counts[*]}")
# The counts, and a fifth beyond the extreme ones on the log axis.
read -r lowest highest < <(printf '%s\n' "${counts[@]}" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }')
gnuplot <<GNUPLOT || fail "gnuplot could not draw the plots"
set terminal pngcairo size $width,$height font 'DejaVu Sans,10'
set key outside right top box
set grid
set ylabel 'ms per frame'
set output '$out/bench-bodies.png'
set title 'Frame time against the number of bodies (spheres; both axes on a log scale)'
set xlabel 'bodies'
set logscale xy
set xrange [$lowest / 1.2 : $highest * 1.2]
set autoscale yfix
set offsets 0, 0, graph 0.08, graph 0.08
set xtics ($tics)
set ytics 1, 2
set format y '%g'
$(plot_lines b " window" "${sizes[@]}")
unset logscale
set xtics autofreq
set ytics autofreq
set output '$out/bench-pixels.png'
set title 'Frame time against the window size (spheres)'
set xlabel 'window (million pixels)'
set offsets 0, 0, 0, 0
set xrange [0:*]
set yrange [0:*]
$(plot_lines p " bodies" "${counts[@]}")
GNUPLOT
echo "wrote $out/bench-bodies.png and $out/bench-pixels.png, each $width x $height, with"
for t in "${!techniques[@]}"; do
    echo "  ${colours[t]} ${techniques[t]}"
done
