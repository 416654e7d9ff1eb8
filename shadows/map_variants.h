// The shadow lab's variants of the shadow map's passes (lab.h): the lit pass's
// programs for percentage-closer filtering and for the false-colour view of
// the depth comparison, the map's sampling for each filter and for "Lit"
// outside the map, the slope-scaled bias of the depth pass, the light's box
// as a wireframe, and which map sizes the driver allows. At the lab's start
// values none of it changes what the technique draws.
#pragma once

#include "qel/vector.h"
#include "scene/object.h"

#include <string>

class oglProgramObject;
class shadowMapParameters;
struct shadowMapLab;

// Depth difference within which the map is taken to hold the surface itself,
// in the map's depth units (0 to 1 over the box's 3 units of height): about
// the change of depth across one texel of a steep facet at the largest map.
constexpr float kSelfDepthBand = 0.004f;

// The fragment source that averages (2 radius + 1)^2 comparisons one texel apart.
std::string pcfFragmentSource(int radius);
// The false-colour fragment source of the depth-comparison view, in the
// hues of lab.h.
std::string depthViewFragmentSource();

// The lit pass's program for lab, built on first use with the normal
// offset's vertex source (lit_sources.h); null where the plain program of
// maps.cpp serves: the hardware filters with no normal offset.
oglProgramObject* labLitProgram(const shadowMapLab& lab);
// Loads the uniforms only the variants have ("texel", "bias", "selfBand",
// "normalShift", the disc's) into
// program, which is in use; the plain program has none, and the GL ignores them.
void labLitUniforms(const shadowMapLab& lab, const oglProgramObject& program,
                    const shadowMapParameters& view);
// The normal offset of lab's normalOffset texels at view's map size, in
// scene units: how far a point that the light grazes is moved along its
// normal before the lookup (kOffsetLitVertex moves a point by this times the
// sine of the angle between its normal and the light). No GL.
// Includes the filter's own offset (filterNormalOffset) beside the lab's, in
// view's texels up to kOwnOffsetLimit.
float normalShift(const shadowMapLab& lab, const shadowMapParameters& view);

// The wide filters' own normal offsets, in texels of the map, added to the
// lab's. A filter that reads the map a few texels around the point reads,
// on a body's side that the light grazes, the body's own nearer surface
// there: near each body's terminator the faceted sphere lies above the
// receiver's plane at the taps, and the plane's slope is cut back past
// kMaxReceiverSlope (disc_filters.h). Moved off its surface by about the
// filter's reach the point clears it, as the lab's normal offset clears the
// hard map's acne. Measured with the start bias under a light 3 degrees
// across, hanging and after 150 steps: "PCF disc" (radius 2.5 texels) needs
// its radius and half a texel; PCSS, whose narrowest filter is 1.5 texels,
// 2 (1.5 left 8 pixels of acne); Moment (4), whose blurred bound darkens a
// point a little below the mean depth of its shrunk texels, 6 (5 left 4
// where a 3-degree light's moment map is a quarter of the map's size).
// VSM's and ESM's bounds show no acne without one.
constexpr float kPcfDiscOwnOffset = 3.0f;
constexpr float kPcssOwnOffset = 2.0f;
constexpr float kMomentOwnOffset = 6.0f;
// The most a filter's own offset moves a point, in scene units, where its
// texels would move it farther: half the smallest body's radius. The offset
// lifts the ground too, and a resting body's shadow there retreats toward
// the body by the lift times the tangent of the light's tilt. A fitted box's
// or slice's texels may be 14 times the middle's, and 6 of them (Moment
// (4)'s) lifted the ground by more than a small body's radius: the resting
// bodies lost their shadows. Measured at this limit: they keep them, and
// the lit bodies show no acne in cascades of 512 texels, hanging or fallen.
// Where the middle's box at the same map size asks for more (at 128 and 32
// texels), a map keeps what the middle's texels give, the offset whose cure
// was measured there.
constexpr float kOwnOffsetLimit = float(kSmallestBodyRadius / 2);
// filter's own normal offset in texels: one of the above, 0 for the others. No GL.
float filterNormalOffset(int filter);
// Sets the filters, wrap mode and comparison of the bound map for lab.
void labMapSampling(const shadowMapLab& lab);
// Turns on the depth pass's polygon offset when lab asks for one; the caller
// has pushed the attributes that the pop puts back.
void labSlopeBias(const shadowMapLab& lab);

// The box of view, corner k mapping to shadow-map coordinates (k & 1, k >> 1 & 1, k >> 2 & 1).
void lightBoxCorners(const shadowMapParameters& view, qel::Vector3dT<float> corners[8]);
// Its twelve edges as lines, through the fixed-function pipeline; leaves the
// current colour changed and the rest as it found it.
void drawLightBox(const shadowMapParameters& view);

// Empty when the driver can render and hold a map of size x size texels;
// otherwise why not, in a few words for a label or a message.
std::string mapSizeRefusal(int size);
