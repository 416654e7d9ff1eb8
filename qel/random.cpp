// The generator family of random.h. The float draw goes through the virtual
// next(), so a generator supplies only setSeed and next.
#include "qel/random.h"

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

float Random::nextFloat() {
    return next(24) * 5.9604645e-08f;
}

} // namespace qel
