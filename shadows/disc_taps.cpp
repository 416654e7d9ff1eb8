// The disc filters' taps (disc_taps.h).
#include "shadows/disc_taps.h"

#include <cmath>

std::vector<discTap> discTaps(int count) {
    std::vector<discTap> taps;
    for (int i = 0; i < count; i++) {
        // The half keeps every tap strictly between centre and rim: with count 4 the radii run
        // from 0.354 to 0.935.
        const double r = std::sqrt((i + 0.5) / count), angle = i * kGoldenAngle;
        taps.push_back({float(r * std::cos(angle)), float(r * std::sin(angle))});
    }
    return taps;
}
