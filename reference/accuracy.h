// How wrong a technique's picture is against the exact shadow, with no GL:
// every pixel that faces the light is classed from what the technique put on
// the screen (shadowed where it is darker than "None" draws the same pixel)
// and what the rays found there, and the classes are counted.
#pragma once

#include <cmath>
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
    // Against a soft reference (a light with a size): the pixels whose
    // visibility was scored, and the sums of their absolute and squared
    // differences from the reference's visibility (0 shadowed .. 1 lit).
    bool soft = false;
    long scored = 0;
    double absError = 0, squaredError = 0;
    double tooLight = 0; // the sum of the differences where the technique is lighter: its leaks

    // Adds another view's counts, as of one view.
    void add(const accuracyFigures& o) {
        facing += o.facing;
        falseShadow += o.falseShadow;
        missed += o.missed;
        trulyShadowed += o.trulyShadowed;
        soft = soft || o.soft;
        scored += o.scored;
        absError += o.absError;
        squaredError += o.squaredError;
        tooLight += o.tooLight;
    }

    double falsePercent() const { return percent(falseShadow); }
    double missedPercent() const { return percent(missed); }
    double wrongPercent() const { return percent(falseShadow + missed); }
    double trulyShadowedPercent() const { return percent(trulyShadowed); }
    // The mean absolute difference of visibility, and its root mean square.
    double meanError() const { return scored > 0 ? absError / double(scored) : 0; }
    double rmse() const { return scored > 0 ? std::sqrt(squaredError / double(scored)) : 0; }
    // The mean light the technique lets through beyond the reference's.
    double meanTooLight() const { return scored > 0 ? tooLight / double(scored) : 0; }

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

// Against a soft reference, a technique's visibility at a pixel is read from
// where its picture lies between "None"'s and its full darkening's (what it
// draws where the light is wholly hidden): only where those two differ by
// more than this, summed over red, green and blue, twice the shown-shadow
// threshold, so that rounding moves a visibility by a few hundredths at most.
constexpr int kVisibilityRange = 2 * kShadowedDarkening;
// The hard classes against a soft reference: a pixel counts as shadowed,
// shown or truly, below this visibility.
constexpr float kHardVisibility = 0.5f;

// classifyPixels against a soft reference: reference holds each pixel's
// visibility (0..1, for the pixels the truth finds lit or shadowed), dark
// the technique's full darkening. Scores the pixels facing the light whose
// visibility can be read (kVisibilityRange); differences gets, when given,
// each pixel's technique visibility minus the reference's (0 for the pixels
// left out, whose class says so).
accuracyFigures classifySoftPixels(const std::vector<std::uint8_t>& technique,
                                   const std::vector<std::uint8_t>& none,
                                   const std::vector<std::uint8_t>& dark,
                                   const std::vector<std::uint8_t>& truth,
                                   const std::vector<float>& reference,
                                   std::vector<std::uint8_t>* classes,
                                   std::vector<float>* differences);

// The soft error view's diverging ramp for a visibility difference (-1..1):
// grey at 0, toward red where the technique is too dark (below 0), toward
// blue where it is too light.
void divergingColour(float difference, std::uint8_t rgb[3]);
// The soft error picture over a technique's RGB picture: every scored pixel
// in the ramp's colour of its difference, the others the picture dimmed.
void softErrorPicture(const std::vector<std::uint8_t>& classes,
                      const std::vector<float>& differences, std::vector<std::uint8_t>* rgb);

// One line of figures: "<technique>: wrong W %, false F %, missed M % of N
// pixels facing the light", W, F and M with two decimals; against a soft
// reference it begins "<technique>: mean error E, rmse R, " (three decimals).
std::string accuracyLine(const char* technique, const accuracyFigures& figures);
