// The generator family of random.h. Every derived draw goes through the
// virtual next(), so a generator supplies only setSeed and next.
#include "qel/random.h"

#include <cmath>

namespace qel {

std::int64_t Random48::multiplier = 0x5DEECE66DLL;

// The recurrence keeps only the low 48 bits of its state.
static const std::uint64_t kMask48 = (std::uint64_t(1) << 48) - 1;

void Random48::setSeed(int s) {
    seed = static_cast<std::int64_t>(s) ^ multiplier;
}

int Random48::next(int bits) {
    // Unsigned arithmetic gives the modulo-2^64 wrap-around without overflow.
    std::uint64_t s = static_cast<std::uint64_t>(seed) * static_cast<std::uint64_t>(multiplier);
    s = (s + 11) & kMask48;
    seed = static_cast<std::int64_t>(s);
    return static_cast<int>(static_cast<std::uint32_t>(s >> (48 - bits)));
}

int Random::nextInt(int n) {
    if ((n & -n) == n)
        return static_cast<int>((static_cast<std::int64_t>(n) * next(31)) >> 31);
    int bits, value;
    do {
        bits = next(31);
        value = bits % n;
        // Wrap-around is the point: a negative sum marks the top partial block.
    } while (static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) -
                                       static_cast<std::uint32_t>(value) +
                                       static_cast<std::uint32_t>(n - 1)) < 0);
    return value;
}

float Random::nextFloat() {
    return next(24) * 5.9604645e-08f;
}

double Random::nextDouble() {
    int a = next(26);
    int b = next(27);
    return a * (1.0 / (1 << 26)) + b * (1.0 / 9007199254740992.0);
}

double Random::nextGaussian() {
    if (haveSpareGaussian) {
        haveSpareGaussian = false;
        return spareGaussian;
    }
    double u, v, s;
    do {
        u = 2.0 * nextFloat() - 1.0;
        v = 2.0 * nextFloat() - 1.0;
        s = u * u + v * v;
        // s == 0 would make the scale below 0 * infinity; draw again instead.
    } while (s >= 1.0 || s == 0.0);
    double m = std::sqrt(-2.0 * std::log(s) / s);
    spareGaussian = v * m;
    haveSpareGaussian = true;
    return u * m;
}

} // namespace qel
