#!/usr/bin/env bash
# What the shadow map covers against what it costs, how it flickers and how
# large its texels look: the benchmark's "Shadow Maps" row with spheres, from
# a scenario's view along a scripted move, for one map over the middle of the
# ground, one box fitted to the view and 2 and 4 cascades, each fitted one
# with and without stable texels, as one Markdown table (one run each, in
# turn, so compare the rows of one table).
# Usage: tools/bench_covers.sh build [scenario [move [bench options...]]]
#        (default the low flight over the large ground and its "fly" move;
#        starts its own Xvfb when no display is set)
set -euo pipefail
bench=$1/tools/umbrarium_bench
scenario=${2:-low-flight}
move=${3:-fly}
shift 3 2>/dev/null || shift $#
if [ ! -x "$bench" ]; then
    echo "bench_covers.sh: no $bench; build it first" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$(dirname "$(dirname "$bench")")" \
        "$scenario" "$move" "$@"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Each row: its name, then its options.
covers=(
    "one map over the middle|--map-covers middle"
    "fitted box, stable|--map-covers view --stable on"
    "fitted box, tight|--map-covers view --stable off"
    "2 cascades, stable|--map-covers cascades --cascades 2 --stable on"
    "2 cascades, tight|--map-covers cascades --cascades 2 --stable off"
    "4 cascades, stable|--map-covers cascades --cascades 4 --stable on"
    "4 cascades, tight|--map-covers cascades --cascades 4 --stable off"
)
echo "| map covers | wrong % | flicker % | texel max | texel 95 % | shadow work ms | lit pass ms | GL frame ms | ms/frame |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for entry in "${covers[@]}"; do
    name=${entry%%|*}
    # shellcheck disable=SC2206 # the options split at blanks on purpose
    options=(${entry#*|})
    "$bench" --quick --scenario "$scenario" --stability --move "$move" "${options[@]}" "$@" \
        --csv "$out/row.csv" >"$out/row.out" 2>"$out/row.err" ||
        { echo "bench_covers.sh: $name: $(tail -1 "$out/row.err")" >&2; exit 1; }
    awk -F, -v name="$name" '
        NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        $col["technique"] == "Shadow Maps" && $col["model"] == "Sphere" {
            printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name,
                $col["wrong_percent"], $col["flicker_percent"], $col["texel_ratio_max"],
                $col["texel_ratio_p95"], $col["shadow_work_ms"],
                $col["darkening_or_lit_pass_ms"], $col["gl_frame_ms"], $col["ms_per_frame"]
        }' "$out/row.csv"
done
