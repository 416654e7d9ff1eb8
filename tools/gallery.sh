#!/usr/bin/env bash
# Renders the gallery (docs/gallery.md) into docs/images with umbrarium_snapshot: each
# technique and each of its debug views from the start-up camera, the Explore
# window's sections and each of its scenarios: the whole
# window at 900 x 750 and a 300 px thumbnail of it in docs/images/thumbs,
# each after enough frames to show a warmed-up frame readout.
# Usage: tools/gallery.sh [build-dir [pattern]]   (default build/; starts its
# own Xvfb when no display is set; with a pattern, a shell glob such as
# 'soft-*', only the pictures whose names match it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
only=${2:-*}
snapshot=$build/tools/umbrarium_snapshot
images=$root/docs/images
if [ ! -x "$snapshot" ]; then
    echo "gallery.sh: no $snapshot; build first (scripts/build $build)" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build" "$only"
fi
mkdir -p "$images/thumbs"

# The light leans 30 degrees toward the back left, so the shadows fall
# forward and to the right; 60 steps of 0.01 s bring the bodies down to the
# ground, where they lie between their first bounces.
scene=(--light-tilt 30 --light-turn 120 --steps 60)
# An eye under the first body, inside its shadow volume and those of the
# bodies around it under the overhead light, looking down at the ground.
inside=(--eye 0.41,0.41,0.6 --pitch -70)

# Every picture is the last of this many unpaced frames of its view, so that
# the strip's frame readout (smoothed over about a second) and a split view's
# pane costs show warmed-up frames, not the first ones that build programs.
frames=(--frames 600)

shot() {
    local name=$1
    shift
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $name == $only ]] || return 0
    "$snapshot" --output "$images/$name.png" "${frames[@]}" "$@"
    convert "$images/$name.png" -resize 300x "$images/thumbs/$name.png"
}

shot all-six --compare all "${scene[@]}"
shot side-by-side --compare side "${scene[@]}"
# Against the exact shadow: the error view of every technique, and the
# ray-traced pane beside the shadow map.
shot accuracy-errors --compare all --show-errors "${scene[@]}"
shot accuracy-exact --compare side --technique maps --against exact "${scene[@]}"
shot startup
# Each technique of the strip's list in the scene, named by its key; then
# their debug views.
for key in $("$snapshot" --list-techniques); do
    shot "$key" --technique "$key" "${scene[@]}"
done
shot decal-centerline --technique decal --detail1 "${scene[@]}"
shot projected-depth-writes --technique projected --detail3 "${scene[@]}"
shot projected-stencil-double --technique projected-stencil --detail1 "${scene[@]}"
shot projected-stencil-buffer --technique projected-stencil --detail2 "${scene[@]}"
shot volumes-shown --technique volumes --detail1 "${scene[@]}"
shot volumes-inside-depth-pass --technique volumes "${inside[@]}"
shot volumes-inside-depth-fail --technique volumes --detail2 "${inside[@]}"
shot volumes-skip-back --technique volumes --detail3 "${scene[@]}"
shot maps-mesh --technique maps --detail1 --resolution Low "${scene[@]}"
shot maps-light-view --technique maps --detail2 "${scene[@]}"
shot maps-coordinates --technique maps --detail3 "${scene[@]}"
# The shadow lab: the bias trade-off and the depth comparison closer to the
# fallen bodies, the outside of the map in the scene above, the filters at
# "Med" over the shadows on the ground, and the volumes' views.
near=(--eye 0.4,-0.3,0.8 --pitch -25)
ground=(--eye 0.2,-0.6,1.6 --pitch -50)
shot lab-bias-none --technique maps --bias 0 "${scene[@]}" "${near[@]}"
shot lab-bias-start --technique maps "${scene[@]}" "${near[@]}"
shot lab-bias-large --technique maps --bias 0.1 "${scene[@]}" "${near[@]}"
shot lab-bias-slope --technique maps --slope-bias 4 "${scene[@]}" "${near[@]}"
shot lab-normal-offset --technique maps --normal-offset 1.5 --slope-bias 1 "${scene[@]}" \
    "${near[@]}"
shot lab-depth --technique maps --overlay depth --overlay box "${scene[@]}" "${near[@]}"
shot lab-depth-large --technique maps --bias 0.1 --overlay depth "${scene[@]}" "${near[@]}"
shot lab-outside-lit --technique maps --outside lit "${scene[@]}"
for filter in linear nearest pcf3 pcf5 pcfdisc; do
    shot "lab-filter-$filter" --technique maps --resolution Med --filter "$filter" \
        "${scene[@]}" "${ground[@]}"
done
# The map's cover, with the bodies at rest 3 to 9 units out 30 s into their
# fall, seen from far enough back that the whole ring of them shows.
resting=(--light-tilt 30 --light-turn 120 --steps 3000 --eye 0.3,-13,8 --pitch -33)
shot lab-covers-middle --technique maps "${resting[@]}"
shot lab-covers-view --technique maps --map-covers view --stable off --overlay box "${resting[@]}"
shot lab-covers-cascades --technique maps --map-covers cascades "${resting[@]}"
shot lab-show-cascades --technique maps --map-covers cascades --overlay cascades --overlay box \
    "${resting[@]}"
shot lab-overdraw --technique volumes --overlay overdraw "${scene[@]}"
shot lab-overdraw-projected --technique projected-stencil --overlay overdraw "${scene[@]}"
shot lab-volume-lines --technique volumes --overlay loops --overlay prisms "${scene[@]}"
# Teapots' volumes from their bounding spheres (the start) and from their own
# edges, and the own silhouette edges on them.
shot lab-volumes-teapot-sphere --technique volumes --model Teapot "${scene[@]}"
shot lab-volumes-teapot-mesh --technique volumes --model Teapot --volumes-from mesh "${scene[@]}"
shot lab-volume-loops-mesh --technique volumes --model Teapot --volumes-from mesh \
    --overlay loops "${scene[@]}"
# Soft shadows: every filter under a light 3 degrees across over the
# shadows on the ground, the soft reference beside PCSS, and PCSS's error
# view against it.
soft=(--light-size 3)
for filter in linear nearest pcf3 pcf5 pcfdisc pcss vsm esm msm; do
    shot "soft-$filter" --technique maps --filter "$filter" "${soft[@]}" "${scene[@]}" \
        "${ground[@]}"
done
# PCSS's penumbrae closer, under the contact scenario's light 6 degrees across.
shot soft-pcss-near --technique maps --filter pcss --light-size 6 "${scene[@]}" "${near[@]}"
shot soft-reference --compare side --technique maps --filter pcss --against exact "${soft[@]}" \
    "${scene[@]}" "${ground[@]}"
shot soft-errors --technique maps --filter pcss --show-errors "${soft[@]}" "${scene[@]}" \
    "${ground[@]}"
# The Explore window docked beside the view, one section open in each: Help
# over the start-up view; the Timings of "All six"; the shadow map's section
# with PCSS under the soft light, down to its Cost line; the Accuracy table
# over the error view; the probe's readout on a stripe of acne at bias 0. The
# window is widened where a section's lines or table need it.
shot explore-help --explore help
shot explore-timings --compare all --explore timings --explore-width 480 "${scene[@]}"
shot explore-shadow-map --technique maps --filter pcss "${soft[@]}" --explore "shadow map" \
    --explore-width 420 "${scene[@]}" "${ground[@]}"
shot explore-accuracy --compare all --show-errors --explore accuracy --explore-width 520 \
    "${scene[@]}"
# The same along the "slide" move: the panes' flicker under the figures.
shot explore-flicker --compare all --explore accuracy --explore-width 520 --move slide \
    "${scene[@]}"
# The probe's text goes beside its picture; only when the shot is taken, so
# that a run for other pictures leaves the kept text as it is.
# shellcheck disable=SC2053 # the pattern is a glob on purpose
[[ explore-probe == $only ]] &&
    shot explore-probe --technique maps --bias 0 "${scene[@]}" "${near[@]}" --explore probe \
        --explore-width 420 --probe 236,520 >"$images/explore-probe.txt"
# The large ground: "All six" close to two bodies spread some 20 units out
# from the middle, where every technique but the shadow map's fixed box
# shadows them.
shot large-ground --ground large --compare all "${scene[@]}" --eye 18.8,-23.5,2.2 --pitch -22
# The Explore window's scenarios, each as a click on it shows it.
for key in $("$snapshot" --list-scenarios); do
    shot "scenario-$key" --scenario "$key"
done
# The light-bleeding scenario as its note asks, the reduction raised.
shot scenario-light-bleeding-reduced --scenario light-bleeding --bleeding-reduction 0.5
du -ch "$images"/*.png "$images"/thumbs/*.png | tail -1
