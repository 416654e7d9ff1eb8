// The soft reference, with no GL: a light with a size, as a disc of some
// angular diameter around the light's direction, and per pixel the share of
// shadow rays toward points of that disc that leave the scene. The points
// are stratified (Halton's sequence in bases 2 and 3, each pixel's set
// shifted at random, mapped onto the disc so that equal areas stay equal),
// and the rays are accumulated over calls while the view stays the same, so
// that a still view converges sample by sample.
#pragma once

#include "qel/vector.h"
#include "reference/tracer.h"

#include <cstdint>
#include <vector>

// Samples a pixel the soft reference takes by default: its visibility then
// lies within about 1 / 256 of the converged one wherever the stratified
// points are spread evenly, which is below the 8-bit picture's step that a
// technique's visibility is read from (about 1 / 200 of a shadow's depth).
constexpr int kSoftSamples = 256;
// The most a tool may ask for: a pixel's count is kept in 16 bits.
constexpr int kMaxSoftSamples = 4096;
// Samples a pixel the running program adds a frame: a few million rays
// over the window, a tenth of a second or so on the machine's threads, so
// that the view stays answerable while it converges over a few seconds.
constexpr int kSoftSamplesPerFrame = 8;

// How long the soft references may trace in a frame beyond their first
// soft_samples_per_frame each, milliseconds, while their view stays still:
// the display's 16.7 ms a frame less a still frame's own few, so that a still
// view's 256 samples a pixel come in about half a second and the frame keeps
// the display's pace. A view that moves gets the first samples alone, as
// the next frame starts it again.
constexpr double kSoftFrameBudgetMs = 12;

// The soft reference's samples a pixel in all, and how many a frame adds in
// the running program at least: a tool that prints the figures sets both to
// its --samples, so that its one measured frame has them all.
extern int soft_samples;
extern int soft_samples_per_frame;
// kSoftFrameBudgetMs, or 0 for exactly soft_samples_per_frame a frame.
extern double soft_frame_budget_ms;

// Starts a frame's budget of soft tracing (soft_frame_budget_ms).
void beginSoftFrame();

// The unit direction toward point k of the light's disc, seen from a pixel
// whose set is shifted by (shiftU, shiftV) in 0..1: towardLight is the
// disc's centre (a unit vector), lightSizeDegrees its angular diameter.
qel::Vector3dT<float> lightDiscDirection(const qel::Vector3dT<float>& towardLight,
                                         float lightSizeDegrees, int k, float shiftU, float shiftV);

// One view's soft visibility, built up over calls.
class softReference {
public:
    // What the visibility depends on beyond the pixels' ray origins: the
    // light's direction and size, and anything else the caller adds (the
    // camera, the bodies' placements).
    struct key {
        std::vector<float> values;
        bool operator==(const key& other) const { return values == other.values; }
    };

    // Adds up to samples rays a pixel, stopping at target in all, for the
    // pixels truth finds lit or shadowed (origins from exactScene::trace);
    // starts again from none when the key or the pixels differ from the
    // last call's.
    void addSamples(const exactScene& scene, const key& view,
                    const std::vector<std::uint8_t>& truth,
                    const std::vector<qel::Vector3dT<float>>& origins,
                    const qel::Vector3dT<float>& towardLight, float lightSizeDegrees, int samples,
                    int target);
    // The running program's call a frame: addSamples with
    // soft_samples_per_frame toward soft_samples, then, while the view is
    // the last call's and the frame's budget of soft tracing lasts, as many
    // more as the budget's rest holds at the last call's pace, in whole
    // packets of rays. The visibility after n samples is the same however
    // many calls they took.
    void addFrameSamples(const exactScene& scene, const key& view,
                         const std::vector<std::uint8_t>& truth,
                         const std::vector<qel::Vector3dT<float>>& origins,
                         const qel::Vector3dT<float>& towardLight, float lightSizeDegrees);
    // Rays taken a pixel so far.
    int samples() const { return taken; }
    // Changes with every call that starts again or adds samples: the same
    // number, the same visibility.
    unsigned long version() const { return changes; }
    // Each pixel's visibility, 0 (every ray blocked) to 1; 0 for the pixels
    // not traced.
    const std::vector<float>& visibility() const { return shares; }

private:
    key last;
    std::vector<std::uint8_t> lastTruth;
    std::vector<qel::Vector3dT<float>> lastOrigins;
    std::vector<std::uint16_t> unblocked;
    // By pixel, 1 where exactScene::coneClear finds every ray of the disc
    // free, for the light's direction and size it was found with.
    std::vector<std::uint8_t> clear;
    qel::Vector3dT<float> clearToward{0, 0, 0};
    float clearSize = -1;
    std::vector<float> shares;
    int taken = 0;
    unsigned long changes = 0;
};
