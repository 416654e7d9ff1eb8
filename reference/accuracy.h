// How wrong a technique's picture is against the exact shadow, with no GL:
// every pixel that faces the light is read for its visibility, from where the
// technique's colour lies between "None"'s (fully lit) and the technique's own
// fully shadowed colour there, classed from that and what the rays found, and
// the classes are counted. The hard and the soft figures read a pixel alike.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// A technique's visibility at a pixel can be read only where its fully lit
// and fully shadowed colours differ by more than this, summed over red, green
// and blue (0..765): rounding (a step or two a channel) then moves a
// visibility by a few hundredths at most. Elsewhere (a surface all but
// turned from the light, which the shadow map's lit pass draws at its
// darkest either way) the pixel is indistinct for that technique.
constexpr int kVisibilityRange = 24;
// A pixel counts as shadowed, shown or truly, below this visibility: half
// the way from lit to fully shadowed, so that a filter that softens an edge
// evenly to both sides is charged alike on both.
constexpr float kHardVisibility = 0.5f;

// A pixel's class; the first is left out of the figures (sky, a surface
// turned from the light, an edge the rays and the depth buffer see apart).
enum pixelClass : std::uint8_t {
    class_left_out,
    class_lit,          // shown lit, truly lit
    class_shadowed,     // shown shadowed, truly shadowed
    class_false_shadow, // shown shadowed, truly lit
    class_missed,       // shown lit, truly shadowed
    class_indistinct,   // the technique's lit and shadowed colours too close to tell apart
};

struct accuracyFigures {
    long facing = 0;      // pixels facing the light, the same for every pane of a view
    long falseShadow = 0; // class_false_shadow
    long missed = 0;      // class_missed
    long indistinct = 0;  // class_indistinct: counted in facing, never as an error
    long trulyShadowed = 0;
    // Against a soft reference (a light with a size): the pixels whose
    // visibility was scored, and the sums of their absolute and squared
    // differences from the reference's visibility (0 shadowed .. 1 lit).
    bool soft = false;
    long scored = 0;
    double absError = 0, squaredError = 0;
    double tooLight = 0; // the sum of the differences where the technique is lighter: its leaks
    // The scored pixels the soft reference has in shadow or penumbra (not
    // wholly lit), and the sum of their absolute differences.
    long shadeScored = 0;
    double shadeAbsError = 0;

    // Adds another view's counts, as of one view.
    void add(const accuracyFigures& o) {
        facing += o.facing;
        falseShadow += o.falseShadow;
        missed += o.missed;
        indistinct += o.indistinct;
        trulyShadowed += o.trulyShadowed;
        soft = soft || o.soft;
        scored += o.scored;
        absError += o.absError;
        squaredError += o.squaredError;
        tooLight += o.tooLight;
        shadeScored += o.shadeScored;
        shadeAbsError += o.shadeAbsError;
    }

    double falsePercent() const { return percent(falseShadow); }
    double missedPercent() const { return percent(missed); }
    double wrongPercent() const { return percent(falseShadow + missed); }
    double indistinctPercent() const { return percent(indistinct); }
    double trulyShadowedPercent() const { return percent(trulyShadowed); }
    // The mean absolute difference of visibility, and its root mean square.
    double meanError() const { return scored > 0 ? absError / double(scored) : 0; }
    double rmse() const { return scored > 0 ? std::sqrt(squaredError / double(scored)) : 0; }
    // The mean light the technique lets through beyond the reference's.
    double meanTooLight() const { return scored > 0 ? tooLight / double(scored) : 0; }
    // The mean absolute difference over the reference's shadow and penumbra.
    double meanShadeError() const {
        return shadeScored > 0 ? shadeAbsError / double(shadeScored) : 0;
    }

private:
    double percent(long n) const { return facing > 0 ? 100.0 * double(n) / double(facing) : 0; }
};

// Classes and counts the pixels of three RGB pictures (three bytes a pixel)
// of one view, the technique's, "None"'s and the technique's fully shadowed
// one (dark: what it draws where the light is wholly hidden), against the
// truth (pixelTruth of tracer.h), into classes when given. Every pixel the
// truth finds lit or shadowed is counted in facing, the indistinct ones too.
accuracyFigures classifyPixels(const std::vector<std::uint8_t>& technique,
                               const std::vector<std::uint8_t>& none,
                               const std::vector<std::uint8_t>& dark,
                               const std::vector<std::uint8_t>& truth,
                               std::vector<std::uint8_t>* classes);

// The error picture over a technique's RGB picture: false shadow red, missed
// shadow blue, every other pixel the picture dimmed.
void errorPicture(const std::vector<std::uint8_t>& classes, std::vector<std::uint8_t>* rgb);

// classifyPixels against a soft reference: reference holds each pixel's
// visibility (0..1, for the pixels the truth finds lit or shadowed). Scores
// the pixels facing the light whose visibility can be read (the others are
// indistinct, as in classifyPixels); differences gets, when given, each
// pixel's technique visibility minus the reference's (0 for the pixels not
// scored, whose class says so).
accuracyFigures
classifySoftPixels(const std::vector<std::uint8_t>& technique,
                   const std::vector<std::uint8_t>& none, const std::vector<std::uint8_t>& dark,
                   const std::vector<std::uint8_t>& truth, const std::vector<float>& reference,
                   std::vector<std::uint8_t>* classes, std::vector<float>* differences);

// The soft error view's diverging ramp for a visibility difference (-1..1):
// grey at 0, toward red where the technique is too dark (below 0), toward
// blue where it is too light.
void divergingColour(float difference, std::uint8_t rgb[3]);
// The soft error picture over a technique's RGB picture: every scored pixel
// in the ramp's colour of its difference, the others the picture dimmed.
void softErrorPicture(const std::vector<std::uint8_t>& classes,
                      const std::vector<float>& differences, std::vector<std::uint8_t>* rgb);

// One line of figures: "<technique>: wrong W %, false F %, missed M %,
// indistinct I % of N pixels facing the light", the percentages with two
// decimals; against a soft reference it begins "<technique>: mean error E,
// rmse R, in shade S, " (three decimals; S the mean error over the
// reference's shadow and penumbra).
std::string accuracyLine(const char* technique, const accuracyFigures& figures);
