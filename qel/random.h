// Pseudo-random numbers: the interface qel::Random, which turns a stream of
// random bits into uniform floats, and qel::Random48, the 48-bit linear
// congruential generator of the drand48 family. The scene is built from a
// Random48 seeded with 1, so it is the same on every run; the sequences here
// are reproduced bit for bit.
#pragma once

#include <cstdint>

namespace qel {

class Random {
public:
    virtual ~Random() = default;
    virtual void setSeed(int seed) = 0;
    // The next `bits` random bits (1 to 31) as a non-negative int.
    virtual int next(int bits) = 0;
    // Uniform multiple of 2^-24 in [0, 1).
    virtual float nextFloat();
};

class Random48 : public Random {
public:
    static std::int64_t multiplier;
    std::int64_t seed = 0;

    explicit Random48(int s) { Random48::setSeed(s); }
    void setSeed(int s) override;
    int next(int bits) override;
};

} // namespace qel
