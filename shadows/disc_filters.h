// The shadow map's disc filters: "PCF disc" and the sampling PCSS shares with
// it. Each pixel reads the map at a disc of taps (disc_taps.h) turned by its
// own angle, and compares each tap against the receiver's depth carried along
// the receiver's own plane to the texel the tap reads, the bias that grows
// with the filter's area (below).
#pragma once

#include <string>

class oglProgramObject;
class shadowMapParameters;
struct shadowMapLab;

// The receiver-plane depth bias. A tap a filter radius away from the pixel
// reads the map where the receiver itself lies deeper or shallower by its
// slope times that distance; a constant bias large enough for the widest
// filter would lift every shadow off its contact. So each tap is compared
// with the depth the receiver's plane (from the screen derivatives of the
// map coordinates) has at the centre of the texel read, which cures the
// acne of a flat receiver at any filter width. A tilted plane seen edge on
// has unbounded slope; past this one (depth per unit of the map's
// coordinates, a facet about 86 degrees off the map's plane) the plane's
// slope is cut back, so that a tap never looks under a blocker through a
// facet the light grazes, where N.L darkens the surface anyway; what was cut
// off only ever lifts the compared depth toward the light (the excess times
// the tap's distance), so that the steepest facets near the bodies'
// terminators do not shadow themselves either. Measured: 4 (76 degrees) left
// a third more acne near the terminators and a higher error against the
// soft reference than 16 does; lifting by the excess halved the acne left.
constexpr float kMaxReceiverSlope = 16.0f;

// "PCF disc"'s radius in texels: the same square PCF 5 x 5 covers (taps two
// texels each way, each reading a texel), as a disc.
constexpr float kPcfDiscRadius = 2.5f;

// The GLSL both disc filters declare after kLitDeclarations for a disc of
// count taps: the map, the taps, the constant taps (the count is built into
// the source, so that the compiler unrolls the loops over the taps: with a
// count read from a uniform the software rasteriser runs them half as fast),
// and the functions discTurn() (the pixel's turn, by
// interleaved gradient noise of its window position: the same every frame
// while nothing moves), turned(tap, turn), receiverSlope() (the plane's
// slope, cut back, and the excess cut off), planeAt(p, centre, z, slope)
// (the depth compared at a texel centre) and litAt(p, offset, z, slope), 1
// where the map at p + offset lies beyond the receiver's plane there.
std::string discSamplingSource(int count);
// The fragment source of "PCF disc" with count taps.
std::string pcfDiscFragmentSource(int count);

// Loads the disc's count taps into program, which is in use, with the
// map's size and the radius of "PCF disc" at view's texel size.
void discUniforms(const oglProgramObject& program, int count, const shadowMapParameters& view);
