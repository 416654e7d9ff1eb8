// The tools' ground options (ground_options.h).
#include "tools/ground_options.h"

#include "live/settings.h"
#include "scene/world.h"

#include <algorithm>

namespace {

// Builds the table entries that read a ground and a spread, then checks the two together. The
// options may come in either order, so the spread's reader holds it only to the widest range among
// the grounds; spreadMisfit, called once both values are known, applies the chosen ground's own
// limit. The entries' lambdas write through the caller's pointers, which must stay valid until
// parsing is over.
const char* const kSpread = "--spread";

// The widest spread any ground takes: --spread reads up to it, and the
// ground chosen may take less.
double widestSpread() {
    double widest = 0;
    for (const groundShape& g : kGrounds)
        widest = std::max(widest, largestSpread(g));
    return widest;
}

// The spreads ground takes, as the messages and the usage give them.
std::string spreadRange(int ground) {
    return formatNumber(kFallAreaHalfWidth) + " to " +
           formatNumber(largestSpread(groundOf(ground)));
}

} // namespace

optionEntry groundOption(int* ground) {
    std::string grounds;
    for (int g = 0; g < kGroundKinds; g++) {
        const groundShape& shape = groundOf(g);
        grounds += std::string(g ? ", " : "") + ground_mode_keys[g] + " (" +
                   formatNumber(shape.high - shape.low) + " x " +
                   formatNumber(shape.high - shape.low) + " units, the bodies spread " +
                   formatNumber(shape.spread) + ")";
    }
    return {"--ground", nullptr, "KEY",
            "the ground the bodies fall on (the Reset section's \"Ground:\"): " + grounds +
                ", or the list's own name (default start)",
            [ground](optionReader& in, const std::string& o, std::string* e) {
                // A full name or a key is accepted, in any case; *ground is written only on a
                // match.
                return in.choice(o, ground_mode_names, ground_mode_keys, ground, e);
            }};
}

optionEntry spreadOption(double* spread) {
    std::string ranges;
    for (int g = 0; g < kGroundKinds; g++)
        ranges += std::string(g ? ", " : "") + spreadRange(g) + " on " + ground_mode_keys[g];
    return {kSpread, nullptr, "N",
            "the half-width of the square about the ground's middle the bodies are dropped "
            "over, " +
                ranges + " (default the ground's own; " + formatNumber(kFallAreaHalfWidth) +
                " is the fall area, where the bodies start on the start ground)",
            [spread](optionReader& in, const std::string& o, std::string* e) {
                // The low end is the same for every ground, so only the high end is left for
                // spreadMisfit to judge.
                return in.number(o, {kFallAreaHalfWidth, widestSpread()}, "", spread, e);
            }};
}

std::string spreadMisfit(const givenOptions& given, int ground, double spread) {
    // A spread that was not given on the command line is not judged, whatever its value; one equal
    // to the ground's limit fits.
    if (!given.has(kSpread) || spread <= largestSpread(groundOf(ground)))
        return "";
    return std::string(kSpread) + " " + formatNumber(spread) + " does not fit on the " +
           ground_mode_keys[ground] +
           " ground, whose bodies would roll off it: " + spreadRange(ground) + " there";
}
