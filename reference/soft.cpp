// The soft reference of soft.h: the light disc's stratified points and the
// progressive count of unblocked rays, spread over rows on TBB's threads.
#include "reference/soft.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using V3f = qel::Vector3dT<float>;

int soft_samples = kSoftSamples;
int soft_samples_per_frame = kSoftSamplesPerFrame;
double soft_frame_budget_ms = kSoftFrameBudgetMs;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The radical inverse of k in base b: k's digits mirrored about the point.
double radicalInverse(int k, int base) {
    double inverse = 0, scale = 1.0 / base;
    for (; k > 0; k /= base, scale /= base)
        inverse += (k % base) * scale;
    return inverse;
}

// A pixel's shift of its points, in 0..1, from a hash of its index and an
// axis, so that a picture depends on its view alone.
float pixelShift(size_t pixel, unsigned axis) {
    std::uint32_t h = std::uint32_t(pixel) * 0x9E3779B9u ^ (axis * 0x85EBCA6Bu);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return float(h >> 8) / float(1u << 24);
}

// Shirley and Chiu's concentric map of the unit square onto the unit disc,
// which keeps equal areas equal and the strata compact.
void squareToDisc(double u, double v, double* x, double* y) {
    const double a = 2 * u - 1, b = 2 * v - 1;
    if (a == 0 && b == 0) {
        *x = *y = 0;
        return;
    }
    double r, phi;
    if (std::fabs(a) > std::fabs(b)) {
        r = a;
        phi = kPi / 4 * (b / a);
    } else {
        r = b;
        phi = kPi / 2 - kPi / 4 * (a / b);
    }
    *x = r * std::cos(phi);
    *y = r * std::sin(phi);
}

// The light's disc seen from the scene: its centre, two axes across it and
// its radius on the plane a unit from the eye, made once for every ray of a call.
struct lightDisc {
    V3f toward, across, up;
    float radius;

    lightDisc(const V3f& towardLight, float lightSizeDegrees) : toward(towardLight) {
        const V3f helper = std::fabs(towardLight.z) < 0.9f ? V3f(0, 0, 1) : V3f(1, 0, 0);
        across = qel::normalize(qel::cross(towardLight, helper));
        up = qel::cross(towardLight, across);
        radius = float(std::tan(lightSizeDegrees * kPi / 360));
    }

    // The direction toward point k of the disc, whose stratified point
    // (before the pixel's shift) is (pointU, pointV).
    V3f direction(double pointU, double pointV, float shiftU, float shiftV) const {
        double u = pointU + shiftU, v = pointV + shiftV;
        u -= std::floor(u);
        v -= std::floor(v);
        double x, y;
        squareToDisc(u, v, &x, &y);
        return qel::normalize(toward + across * float(x * radius) + up * float(y * radius));
    }
};

// Point k of the stratified set, before any pixel's shift.
double pointU(int k) {
    return radicalInverse(k + 1, 2);
}
double pointV(int k) {
    return radicalInverse(k + 1, 3);
}

using budgetClock = std::chrono::steady_clock;

// The frame's soft tracing so far, milliseconds, beyond each call's first samples.
double frameSoftMs = 0;

} // namespace

void beginSoftFrame() {
    frameSoftMs = 0;
}

V3f lightDiscDirection(const V3f& towardLight, float lightSizeDegrees, int k, float shiftU,
                       float shiftV) {
    return lightDisc(towardLight, lightSizeDegrees).direction(pointU(k), pointV(k), shiftU, shiftV);
}

void softReference::addSamples(const exactScene& scene, const key& view,
                               const std::vector<std::uint8_t>& truth,
                               const std::vector<V3f>& origins, const V3f& towardLight,
                               float lightSizeDegrees, int samples, int target) {
    const size_t n = truth.size();
    bool same = view == last && truth == lastTruth && origins.size() == lastOrigins.size();
    // Every still frame asks this of every pixel: on the threads, so that a
    // converged view costs its frame next to nothing.
    if (same)
        same = tbb::parallel_reduce(
            tbb::blocked_range<size_t>(0, n), true,
            [&](const tbb::blocked_range<size_t>& r, bool alike) {
                for (size_t i = r.begin(); alike && i < r.end(); i++)
                    alike = (truth[i] != truth_lit && truth[i] != truth_shadow) ||
                            (origins[i].x == lastOrigins[i].x && origins[i].y == lastOrigins[i].y &&
                             origins[i].z == lastOrigins[i].z);
                return alike;
            },
            [](bool a, bool b) { return a && b; });
    // The disc and the call's points once, not per ray.
    const lightDisc disc(towardLight, lightSizeDegrees);
    if (!same) {
        last = view;
        lastTruth = truth;
        lastOrigins = origins;
        unblocked.assign(n, 0);
        shares.assign(n, 0.0f);
        taken = 0;
        changes++;
    }
    if (!same || towardLight.x != clearToward.x || towardLight.y != clearToward.y ||
        towardLight.z != clearToward.z || lightSizeDegrees != clearSize) {
        // The pixels whose every ray toward the disc leaves the scene, by
        // the bodies' spheres and the ground: counted, not traced.
        clearToward = towardLight;
        clearSize = lightSizeDegrees;
        clear.assign(n, 0);
        const float halfAngle = std::atan(disc.radius);
        if (origins.size() >= n)
            tbb::parallel_for(
                tbb::blocked_range<size_t>(0, n), [&](const tbb::blocked_range<size_t>& r) {
                    for (size_t i = r.begin(); i < r.end(); i++)
                        clear[i] = (truth[i] == truth_lit || truth[i] == truth_shadow) &&
                                   scene.coneClear(origins[i], towardLight, halfAngle);
                });
    }
    const int first = taken, end = std::min(target, taken + samples);
    if (end <= first || origins.size() < n)
        return;
    std::vector<double> us, vs;
    for (int k = first; k < end; k++) {
        us.push_back(pointU(k));
        vs.push_back(pointV(k));
    }
    const int count = end - first;
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n), [&](const tbb::blocked_range<size_t>& r) {
        V3f from[kRayPacket], toward[kRayPacket];
        for (size_t i = r.begin(); i < r.end(); i++) {
            if (truth[i] != truth_lit && truth[i] != truth_shadow)
                continue;
            if (clear[i]) {
                unblocked[i] = std::uint16_t(unblocked[i] + count);
                shares[i] = float(unblocked[i]) / float(end);
                continue;
            }
            const float su = pixelShift(i, 0), sv = pixelShift(i, 1);
            // The pixel's rays, a packet at a time: one origin, nearby directions.
            for (int k = 0; k < count; k += kRayPacket) {
                const int m = std::min(kRayPacket, count - k);
                for (int j = 0; j < m; j++) {
                    from[j] = origins[i];
                    toward[j] = disc.direction(us[size_t(k + j)], vs[size_t(k + j)], su, sv);
                }
                const unsigned blockedBits = scene.blockedRays(from, toward, m);
                unblocked[i] = std::uint16_t(unblocked[i] + m - __builtin_popcount(blockedBits));
            }
            shares[i] = float(unblocked[i]) / float(end);
        }
    });
    taken = end;
    changes++;
}

void softReference::addFrameSamples(const exactScene& scene, const key& view,
                                    const std::vector<std::uint8_t>& truth,
                                    const std::vector<V3f>& origins, const V3f& towardLight,
                                    float lightSizeDegrees) {
    const auto msSince = [](budgetClock::time_point start) {
        return std::chrono::duration<double, std::milli>(budgetClock::now() - start).count();
    };
    int before = taken;
    budgetClock::time_point start = budgetClock::now();
    addSamples(scene, view, truth, origins, towardLight, lightSizeDegrees, soft_samples_per_frame,
               soft_samples);
    double callMs = msSince(start);
    // A view that started again this call moved, and may move again.
    const bool still = taken > before && before > 0;
    while (still && taken < soft_samples && frameSoftMs < soft_frame_budget_ms) {
        // As many samples as the rest of the budget holds at the last call's
        // pace, in whole packets of rays, so that a few calls fill it.
        const double msPerSample = callMs / double(taken - before);
        const double fit = (soft_frame_budget_ms - frameSoftMs) / msPerSample;
        const int left = soft_samples - taken;
        const int samples = fit >= left ? left : int(fit) / kRayPacket * kRayPacket;
        if (samples <= 0)
            break;
        before = taken;
        start = budgetClock::now();
        addSamples(scene, view, truth, origins, towardLight, lightSizeDegrees, samples,
                   soft_samples);
        callMs = msSince(start);
        frameSoftMs += callMs;
    }
}
