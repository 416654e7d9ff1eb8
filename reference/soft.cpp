// The soft reference of soft.h: the light disc's stratified points and the
// progressive count of unblocked rays, spread over rows on TBB's threads.
#include "reference/soft.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

using V3f = qel::Vector3dT<float>;

int soft_samples = kSoftSamples;
int soft_samples_per_frame = kSoftSamplesPerFrame;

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

} // namespace

V3f lightDiscDirection(const V3f& towardLight, float lightSizeDegrees, int k, float shiftU,
                       float shiftV) {
    double u = radicalInverse(k + 1, 2) + shiftU, v = radicalInverse(k + 1, 3) + shiftV;
    u -= std::floor(u);
    v -= std::floor(v);
    double x, y;
    squareToDisc(u, v, &x, &y);
    // Two axes across the light's direction.
    const V3f helper = std::fabs(towardLight.z) < 0.9f ? V3f(0, 0, 1) : V3f(1, 0, 0);
    const V3f across = qel::normalize(qel::cross(towardLight, helper));
    const V3f up = qel::cross(towardLight, across);
    const float radius = float(std::tan(lightSizeDegrees * kPi / 360));
    return qel::normalize(towardLight + across * float(x * radius) + up * float(y * radius));
}

void softReference::addSamples(const exactScene& scene, const key& view,
                               const std::vector<std::uint8_t>& truth,
                               const std::vector<V3f>& origins, const V3f& towardLight,
                               float lightSizeDegrees, int samples, int target) {
    const size_t n = truth.size();
    bool same = view == last && truth == lastTruth && origins.size() == lastOrigins.size();
    for (size_t i = 0; same && i < n; i++)
        same = (truth[i] != truth_lit && truth[i] != truth_shadow) ||
               (origins[i].x == lastOrigins[i].x && origins[i].y == lastOrigins[i].y &&
                origins[i].z == lastOrigins[i].z);
    if (!same) {
        last = view;
        lastTruth = truth;
        lastOrigins = origins;
        unblocked.assign(n, 0);
        shares.assign(n, 0.0f);
        taken = 0;
    }
    const int first = taken, end = std::min(target, taken + samples);
    if (end <= first || origins.size() < n)
        return;
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n), [&](const tbb::blocked_range<size_t>& r) {
        for (size_t i = r.begin(); i < r.end(); i++) {
            if (truth[i] != truth_lit && truth[i] != truth_shadow)
                continue;
            const float su = pixelShift(i, 0), sv = pixelShift(i, 1);
            for (int k = first; k < end; k++)
                if (!scene.blocked(origins[i],
                                   lightDiscDirection(towardLight, lightSizeDegrees, k, su, sv)))
                    unblocked[i]++;
            shares[i] = float(unblocked[i]) / float(end);
        }
    });
    taken = end;
}
