// The shadow lab's soft filters of the shadow map (lab.h): PCSS, which
// searches the depth map for blockers and widens its PCF with their distance,
// and the three moment maps (VSM, ESM, Moment (4)), which turn the depths
// into a float colour texture, blur it separably after the depth pass and
// bound the visibility from its moments in the lit pass. Also how wide a
// light of the lab's size makes a penumbra in the map, and which of the
// filters this driver cannot render, with why.
#pragma once

#include <string>

class oglProgramObject;
class shadowMapParameters;
struct shadowMapLab;

// PCSS's blocker search and its wide PCF each take this many taps of the
// turned disc (disc_filters.h), a third of a 7 x 7 grid's: turned at every
// pixel, 16 taps make a penumbra of fine, still noise where the grid made
// steps. The search's region grows with the light's size and the
// receiver's depth below the box's top; the filter's with the light's size
// and the receiver's depth below the blockers found.
constexpr int kPcssTaps = 16;
// The narrowest search and filter, in texels: PCF 3 x 3's reach, so that a
// penumbra narrower than a texel still reads the map's rounding smoothly.
constexpr float kPcssMinRadius = 1.5f;

// The moment maps' blur takes (2 R + 1) taps each way. R is this many texels
// at light size 0 (the blur that VSM needs to filter at all: a single texel
// has no variance), grown by the penumbra a caster halfway up the map's box
// throws on the ground, and capped at kMaxMomentBlur: 17 taps a pass, whose
// two passes over a 512-texel map cost about 10 ms a frame on the software
// rasteriser (the benchmark's --map-lab rows at a light size of 3 degrees),
// five times the depth pass; wider would wash out the smallest bodies'
// shadows at the small maps anyway.
constexpr int kMinMomentBlur = 1;
constexpr int kMaxMomentBlur = 8;
constexpr float kMomentBlurDepth = 0.5f;

// VSM's smallest variance: depths within one 16-bit step of the map (1 /
// 65536, squared about 2e-10) and a float's rounding of depth squared
// (about 1e-7 near 1) must not make Chebyshev's bound divide by zero and
// shadow lit surfaces in speckles; 1e-6 is ten times that rounding.
constexpr float kVsmMinVariance = 1e-6f;

// ESM's one tunable, the exponent c of exp(c (d - 1)) stored per texel: the
// larger, the closer exp(c (d - z)) comes to a hard step, so the less light
// leaks in under a caster near its receiver (the leak's depth is about 1 /
// c of the box, 0.04 units at 80), but filtering only blurs a penumbra
// while c (d - z) stays small. 80 is the most a float holds: exp(-c) must
// stay above its smallest normal number (about e^-87) at d = 0.
constexpr float kEsmExponent = 80.0f;

// Moment (4)'s one tunable, the moment bias: the four moments are pulled
// this share of the way toward those of depths spread evenly over 0..1
// before Hamburger's bound is solved. Without it, a kernel of one depth
// (variance 0) makes the moments' Hankel matrix singular and the bound
// speckles; with too much, light leaks through every shadow. 3e-5 leaves no
// speckle in the gallery's views with the moments in 32-bit floats, and
// Moment (4) there misses the fewest shadow pixels of the moment maps.
constexpr float kMomentBias = 3e-5f;

// True for the filters read from a blurred moment map: VSM, ESM, Moment (4).
bool isMomentFilter(int filter);

// True when the lit pass reads lab's moment map: a moment filter the driver
// renders, and no depth-comparison view. A refused filter draws as
// filterDrawn says (its entry is greyed, and the tools refuse it).
bool momentMapInUse(const shadowMapLab& lab);

// Empty when the driver can render filter; otherwise why not, in a few
// words for a greyed entry or a message (the moment maps need float colour
// textures rendered off screen).
std::string filterRefusal(int filter);
// Empty when the driver can render filter; otherwise a line for whatever
// would need it (a scenario, a tool's rows): the filter not available here,
// by its name, and why.
std::string filterUnavailable(int filter);
// The filter the lit pass draws for filter: filter itself, or "Hardware
// linear" for one the driver refuses, which needs nothing a driver may lack.
int filterDrawn(int filter);

// How wide, in the map's texture coordinates, a light of lightSize degrees
// across makes the penumbra per unit of the map's depth between a blocker
// and its receiver: the distance along the light times 2 tan(size / 2),
// over the map's width. No GL.
float penumbraPerDepth(float lightSizeDegrees, const shadowMapParameters& view);
// The moment maps hold maps of kMomentShrinkFrom texels and more at half
// their size: each moment texel the mean of the four depth texels under it,
// blurred. The blur's two passes and the lit pass's reads then cost a
// quarter of the pixels; the blur smooths away what the lost half of the
// resolution held, and a map below this size has too few texels to spare.
constexpr int kMomentShrinkFrom = 64;
// A blur of this radius in the map's texels and more runs at a quarter of
// the map's size, each moment texel the mean of 4 x 4 depths: its box is
// then 11 of the map's texels wide or more, about three moment texels, and
// the lit pass's linear read of the blurred moments between their centres
// stays as smooth as the box itself, for a sixteenth of the map's pixels in
// the blur instead of a quarter (a light 3 degrees across blurs 8 texels
// each way at 512).
constexpr int kWideMomentBlur = 5;
// How many of view's texels each way make one texel of the moment map for
// a light of that size: 1, 2 or 4. No GL.
int momentShrink(float lightSizeDegrees, const shadowMapParameters& view);
// The size of view's moment map for a light of that size, in texels square. No GL.
int momentMapSize(float lightSizeDegrees, const shadowMapParameters& view);
// The blur's radius in texels of that moment map: the box as wide as
// momentBlurRadius's in the map's texels, to the nearest moment texel. No GL.
int shrunkBlurRadius(float lightSizeDegrees, const shadowMapParameters& view);
// The moment maps' blur radius in texels of the map for the lab's light
// size and a map of view's size (the blur of a shrunk moment map takes the
// nearest reach in its own texels, shrunkBlurRadius). No GL.
int momentBlurRadius(float lightSizeDegrees, const shadowMapParameters& view);

// The lit pass's program for PCSS above light size 0 (at 0 PCSS draws as PCF
// 3 x 3, map_variants.h) and the moment maps, made on first use
// with the vertex source litVertex; null for every other filter.
oglProgramObject* softLitProgram(const shadowMapLab& lab, const char* litVertex);
// Loads the soft programs' own uniforms into program, which is in use.
void softLitUniforms(const shadowMapLab& lab, const oglProgramObject& program,
                     const shadowMapParameters& view);

// After the depth pass, with a moment filter: the moments of depthTexture
// (the map just drawn) blurred across and then up into the moment map, each
// pass off screen; nothing for the other filters. Puts back every binding,
// program and state it changes.
void makeMomentMap(const shadowMapLab& lab, unsigned int depthTexture,
                   const shadowMapParameters& view);
// The texture the lit pass reads for lab: the moment map for a moment
// filter (made by makeMomentMap), else depthTexture.
unsigned int litMapTexture(const shadowMapLab& lab, unsigned int depthTexture);
// The bound moment map's filters, wrap and border for lab.
void momentMapSampling(const shadowMapLab& lab);
