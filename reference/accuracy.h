// How wrong a technique's picture is against the exact shadow, with no GL:
// every pixel that faces the light is classed from what the technique put on
// the screen (shadowed where it is darker than "None" draws the same pixel)
// and what the rays found there, and the classes are counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A technique shows a pixel shadowed when it is darker than "None" draws it
// by more than this, summed over red, green and blue (0..765): above the
// rounding of blends and filters (a step or two a channel), below the
// faintest shadow any technique draws on a surface turned to the light
// even at a grazing angle.
constexpr int kShadowedDarkening = 12;

// A pixel's class; the first is left out of the figures (sky, a surface
// turned from the light, an edge the rays and the depth buffer see apart).
enum pixelClass : std::uint8_t {
    class_left_out,
    class_lit,          // shown lit, truly lit
    class_shadowed,     // shown shadowed, truly shadowed
    class_false_shadow, // shown shadowed, truly lit
    class_missed,       // shown lit, truly shadowed
};

struct accuracyFigures {
    long facing = 0;      // pixels facing the light: the four classes
    long falseShadow = 0; // class_false_shadow
    long missed = 0;      // class_missed
    long trulyShadowed = 0;

    // Adds another view's counts, as of one view.
    void add(const accuracyFigures& o) {
        facing += o.facing;
        falseShadow += o.falseShadow;
        missed += o.missed;
        trulyShadowed += o.trulyShadowed;
    }

    double falsePercent() const { return percent(falseShadow); }
    double missedPercent() const { return percent(missed); }
    double wrongPercent() const { return percent(falseShadow + missed); }
    double trulyShadowedPercent() const { return percent(trulyShadowed); }

private:
    double percent(long n) const { return facing > 0 ? 100.0 * double(n) / double(facing) : 0; }
};

// Classes count pixels of two RGB pictures (three bytes a pixel) of one view,
// the technique's and "None"'s, against the truth (pixelTruth of tracer.h),
// into classes when given.
accuracyFigures classifyPixels(const std::vector<std::uint8_t>& technique,
                               const std::vector<std::uint8_t>& none,
                               const std::vector<std::uint8_t>& truth,
                               std::vector<std::uint8_t>* classes);

// The error picture over a technique's RGB picture: false shadow red, missed
// shadow blue, every other pixel the picture dimmed.
void errorPicture(const std::vector<std::uint8_t>& classes, std::vector<std::uint8_t>* rgb);

// One line of figures: "<technique>: wrong W %, false F %, missed M % of N
// pixels facing the light", W, F and M with two decimals.
std::string accuracyLine(const char* technique, const accuracyFigures& figures);
