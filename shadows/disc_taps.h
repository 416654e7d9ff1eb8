// The disc of taps the shadow map's disc filters sample (the lab's "PCF disc"
// and PCSS's blocker search and filter): a fixed, evenly spread set of points
// in the unit disc, which the lit pass turns by a different angle at every
// pixel so that what a regular grid would show as steps becomes fine noise.
// No GL.
#pragma once

#include <vector>

struct discTap {
    float x, y;
};

// The golden angle in radians, 2 pi (1 - 1 / phi): successive taps turned
// by it never line up, so the taps of any count fill the disc evenly.
constexpr double kGoldenAngle = 2.39996322972865332;

// count taps on a Vogel spiral: tap i at radius sqrt((i + 0.5) / count),
// turned i golden angles, so that each covers an equal share of the disc's
// area. The same taps for the same count, every run.
std::vector<discTap> discTaps(int count);
