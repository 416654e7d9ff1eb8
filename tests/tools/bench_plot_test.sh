#!/usr/bin/env bash
# The benchmark's scaling run and the plot tool, end to end: a short run of
# two body counts in two windows writes a CSV with one timed row for every
# technique in every combination, whose passes and rest add up to the frame,
# and the plot tool draws both plots from it as PNGs of the asked size, with
# every technique's line inside the plot; and a CSV that cannot be written at
# the end (a full device) fails the run with a line that says so after the
# figures are printed; and a window with no 3D view scores no pixel and says so.
# Usage: bench_plot_test.sh <umbrarium_bench> <tools/plot.sh>
set -uo pipefail

bench=$1
plot=$2
. "$(dirname "$0")/scratch.sh"
[ -n "${DISPLAY:-}" ] || fail "needs an X display: run under xvfb-run -a -s '-screen 0 1280x1024x24'"

counts=(2 30)
sizes=(320x240 400x300)
# Ahead of other work on the machine where the system lets it (root), so that
# a busy loop on every core does not starve the timed frames; elsewhere nice
# says it cannot and the run goes on at the ordinary priority.
nice -n -10 "$bench" --quick --bodies "$(IFS=,; echo "${counts[*]}")" --size "$(IFS=,; echo "${sizes[*]}")" \
    --csv "$work/run.csv" >"$work/bench.out" 2>"$work/bench.err" ||
    fail "the benchmark failed: $(tail -3 "$work/bench.err")"

header=$(head -1 "$work/run.csv")
[[ $header == technique,model,bodies,width,height,ms_per_frame,* ]] || fail "CSV header: $header"
rows=$(tail -n +2 "$work/run.csv")
# The benchmark's techniques, by the names its rows carry.
techniques=$(cut -d, -f1 <<<"$rows" | sort -u | wc -l)
[ "$techniques" -gt 1 ] || fail "CSV rows name $techniques technique(s):
$rows"
[ "$(wc -l <<<"$rows")" -eq $((${#counts[@]} * ${#sizes[@]} * techniques)) ] ||
    fail "CSV has $(wc -l <<<"$rows") rows, not one per technique, count and size:
$rows"
for n in "${counts[@]}"; do
    for s in "${sizes[@]}"; do
        w=${s%x*} h=${s#*x}
        # Every technique once, each timed: a positive time and no note.
        combination=$(awk -F, -v n="$n" -v w="$w" -v h="$h" \
            '$3 == n && $4 == w && $5 == h && $6 > 0 && $NF == "" { print $1 }' <<<"$rows")
        [ "$(sort -u <<<"$combination" | wc -l)" -eq $techniques ] &&
            [ "$(wc -l <<<"$combination")" -eq $techniques ] ||
            fail "$n bodies in $s: techniques timed: $(tr '\n' ';' <<<"$combination")"
    done
done

# The frame's rest (swap+own) is what the passes leave of the frame's
# time, never below 0; so the passes' columns alone, each less its flushes'
# cost, must account for the frame: the rows' median within 0.5 to 1.25 of
# it (a short run's blocks, beside the other tests, move a few rows apart,
# so a row alone only within a factor of two and a half; the passes with
# their flushes left in break the upper bound, timings that miss a pass the
# lower one).
sums=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    { sum = 0
      for (name in col) if (name ~ /_ms$/ && name !~ /^pane_/ && name != "flush_ms" &&
                            name != "gl_frame_ms" && name != "swap_and_own_work_ms") sum += $col[name]
      rest = $col["swap_and_own_work_ms"]
      # The cells are rounded to thousandths: a few of them off by a half each.
      gap = sum + rest - $col["ms_per_frame"]
      if (rest < 0 || (rest > 0 && (gap > 0.01 || gap < -0.01))) { print "bad", $1, $3, $4; next }
      printf "%.3f %s %s %s\n", sum / $col["ms_per_frame"], $1, $3, $4 }' "$work/run.csv" | sort -n)
[ -n "$sums" ] || fail "no row has its passes timed"
! grep -q '^bad' <<<"$sums" || fail "swap+own is not what the passes leave of the frame in: $(grep '^bad' <<<"$sums")"
while read -r ratio what; do
    awk -v r="$ratio" 'BEGIN { exit !(r >= 0.4 && r <= 2.5) }' ||
        fail "the passes add up to $ratio of the frame in $what:
$(cat "$work/bench.out")"
done <<<"$sums"
median=$(awk '{ r[NR] = $1 } END { print (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2 }' <<<"$sums")
awk -v r="$median" 'BEGIN { exit !(r >= 0.5 && r <= 1.25) }' ||
    fail "the passes add up to a median $median of the frame:
$(cat "$work/bench.out")"

# The run's own figures can bring two lines together, or one under the
# legend, when the machine is busy; the lines are looked for in a plot of the
# same rows with the times set apart: technique k (from 1) at k times a time
# that grows with the bodies and the pixels, so no two lines meet.
awk -F, -v OFS=, 'NR == 1 { print; next }
    !($1 in k) { k[$1] = ++n }
    { $6 = sprintf("%.3f", k[$1] * sqrt($3) * $4 * $5 / 76800); print }' \
    "$work/run.csv" >"$work/apart.csv"

"$plot" --image 640x400 "$work/run.csv" "$work" >"$work/plot.out" 2>&1 ||
    fail "the plot tool failed on the run's CSV: $(cat "$work/plot.out")"
for name in bench-bodies bench-pixels; do
    [ "$(identify -format '%m %w %h' "$work/$name.png" 2>&1)" = "PNG 640 400" ] ||
        fail "$name from the run: $(identify -format '%m %w %h' "$work/$name.png" 2>&1), not a 640 x 400 PNG"
done
"$plot" --image 640x400 "$work/apart.csv" "$work" >"$work/plot.out" 2>&1 ||
    fail "the plot tool failed: $(cat "$work/plot.out")"
# The tool names each technique's colour, one per line: "  #rrggbb name".
mapfile -t colours < <(awk '/^  #/ { print $1 }' "$work/plot.out")
[ ${#colours[@]} -eq $techniques ] || fail "the plot tool named ${#colours[@]} colours: $(cat "$work/plot.out")"
for name in bench-bodies bench-pixels; do
    png=$work/$name.png
    [ "$(identify -format '%m %w %h' "$png" 2>&1)" = "PNG 640 400" ] ||
        fail "$name: $(identify -format '%m %w %h' "$png" 2>&1), not a 640 x 400 PNG"
    # The plot area, left of the legend: each technique's line is drawn there.
    histogram=$(convert "$png" -crop 70%x100%+0+0 -format %c histogram:info:-)
    for c in "${colours[@]}"; do
        pixels=$(grep -i " $c " <<<"$histogram" | awk '{ sub(":", "", $1); print $1 }')
        [ "${pixels:-0}" -ge 50 ] || fail "$name: only ${pixels:-0} pixels of $c in the plot area"
    done
done
"$bench" --quick --bodies 1 --size 320x240 --csv /dev/full >"$work/full.out" 2>"$work/full.err"
status=$?
[ $status -eq 1 ] || fail "a CSV on a full device: status $status, not 1"
grep -q "its CSV was not written to /dev/full" "$work/full.err" ||
    fail "a CSV on a full device: $(cat "$work/full.err")"
grep -q "^| None " "$work/full.out" || fail "a CSV on a full device: no figures printed"

# The accuracy figures of a window with no 3D view (lower than the strip)
# score no pixel: dashes in the table, empty CSV fields and the line that
# says why; a window with a view beside it has its figures, whose false and
# missed shares add up to the wrong one (each rounded to 0.01); every row
# has its time with the figures off and the ratio to it. The texel columns
# after them are dashes but in a shadow-map row with a view.
"$bench" --quick --bodies 2 --size 120x100,200x300 --accuracy --csv "$work/acc.csv" \
    >"$work/acc.out" 2>"$work/acc.err" || fail "the accuracy run failed: $(tail -3 "$work/acc.err")"
grep -q '^accuracy: no pixel was scored in the rows with "-"' "$work/acc.out" ||
    fail "no line says that no pixel was scored: $(cat "$work/acc.out")"
unscored=$(grep -c '| 120 x 100 .*|       - |        - |       - |         - |          - |$' \
    "$work/acc.out")
scored=$(grep '| 200 x 300 ' "$work/acc.out" | grep -vc '|       - |        - |       - |')
[ "$unscored" -eq "$techniques" ] && [ "$scored" -eq "$techniques" ] ||
    fail "$unscored rows of 120 x 100 without figures and $scored of 200 x 300 with them:
$(cat "$work/acc.out")"
texels=$(grep '^| Shadow Maps .*| 200 x 300 ' "$work/acc.out" | grep -c '| *[0-9.]* | *[0-9.]* |$')
[ "$texels" -eq 1 ] || fail "the shadow-map row with a view has no texel ratio: $(cat "$work/acc.out")"
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    { f = $col["false_percent"]; m = $col["missed_percent"]; w = $col["wrong_percent"]
      if ($4 == 120) { if (f m w != "") exit 1 }
      else if (w == "" || (f + m - w) ^ 2 > 0.011 ^ 2) exit 1
      # Every row timed with the figures off too, on / off its ms over that.
      off = $col["off_ms"]; ratio = $col["on_over_off"]
      if (off <= 0 || (ratio - $col["ms_per_frame"] / off) ^ 2 > (0.006 + 0.006 * (1 + ratio) / off) ^ 2) exit 1 }' "$work/acc.csv" ||
    fail "the accuracy CSV: $(cat "$work/acc.csv")"
echo "bench_plot: 3 passed, 0 failed"
