#!/usr/bin/env bash
# One picture per technique once more on Mesa's softpipe rasteriser, checked
# as the rest of the suite checks it on llvmpipe: the pictures must not hang
# on one rasteriser's quirks. Softpipe is about ten times slower, so this
# runs one test case per technique, not the suite. Starts its own Xvfb when
# no display is set.
# Usage: tests/softpipe.sh <build-dir>
set -uo pipefail
build=$(cd "${1:?usage: softpipe.sh <build-dir>}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build"
fi
export GALLIUM_DRIVER=softpipe

# The driver asked for must be the one that draws: the benchmark names it.
renderer=$("$build/tools/umbrarium_bench" --frames 10 --bodies 1 --size 64x64 2>&1 |
    sed -n '/^GL renderer: /{s///p;q}')
if [ "$renderer" != softpipe ]; then
    echo "FAIL: GALLIUM_DRIVER=softpipe gave the renderer '$renderer'" >&2
    exit 1
fi

# Each technique's picture against the values its scene must produce, by
# the technique's key; every technique of the strip's list needs one.
declare -A cases=(
    [none]="app/app_display_test Display.TheGroundShowsAboveTheStripUnderNoneAndShadowVolumes"
    [decal]="shadows/shadows_decal_test DecalShadows.OverheadLightPutsEachBlobUnderItsBody"
    [projected]="shadows/shadows_projected_test Projected.SingleSphereShadowCountsItsTwoSidesUnlessDepthIsWritten"
    [projected-stencil]="shadows/shadows_projected_test TwoShadows.StencilSwitchesDecideWhatTheQuadDarkens"
    [volumes]="shadows/shadows_volumes_test Volumes.OneShadowOrTwoKeepAFifthOfTheLitColour"
    [maps]="shadows/shadows_maps_test ShadowMaps.ShadowsLieAlongTheLightAtATenthOfTheGround"
)
keys=$("$build/tools/umbrarium_snapshot" --list-techniques)
if [ -z "$keys" ]; then
    echo "FAIL: umbrarium_snapshot --list-techniques listed no technique" >&2
    exit 1
fi
status=0
for key in $keys; do
    if [ -z "${cases[$key]:-}" ]; then
        echo "FAIL: no softpipe case for the technique '$key'" >&2
        status=1
        continue
    fi
    read -r executable name <<<"${cases[$key]}"
    output=$("$build/tests/$executable" --gtest_filter="$name" 2>&1)
    # A renamed case would match nothing and pass with no test run.
    if ! grep -qx '\[  PASSED  \] 1 test\.' <<<"$output"; then
        echo "FAIL on softpipe: $name" >&2
        echo "$output" >&2
        status=1
    else
        echo "passed on softpipe: $name"
    fi
done
exit "$status"
