// The draws of random_draws.h, each taking its randomness from the generator.
#include "support/random_draws.h"

#include "qel/random.h"

#include <cmath>
#include <cstdint>

int nextInt(qel::Random& r, int n) {
    if ((n & -n) == n)
        return static_cast<int>((static_cast<std::int64_t>(n) * r.next(31)) >> 31);
    int bits, value;
    do {
        bits = r.next(31);
        value = bits % n;
        // Wrap-around is the point: a negative sum marks the top partial block.
    } while (static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) -
                                       static_cast<std::uint32_t>(value) +
                                       static_cast<std::uint32_t>(n - 1)) < 0);
    return value;
}

double nextDouble(qel::Random& r) {
    int a = r.next(26);
    int b = r.next(27);
    return a * (1.0 / (1 << 26)) + b * (1.0 / 9007199254740992.0);
}

double gaussianDraws::next(qel::Random& r) {
    if (haveSpare) {
        haveSpare = false;
        return spare;
    }
    double u, v, s;
    do {
        u = 2.0 * r.nextFloat() - 1.0;
        v = 2.0 * r.nextFloat() - 1.0;
        s = u * u + v * v;
        // s == 0 would make the scale below 0 * infinity; draw again instead.
    } while (s >= 1.0 || s == 0.0);
    double m = std::sqrt(-2.0 * std::log(s) / s);
    spare = v * m;
    haveSpare = true;
    return u * m;
}
