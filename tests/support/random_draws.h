// Draws from a generator that the scene does not make (it takes only floats)
// and some tests want: ranged integers, doubles and normal deviates, made
// from the generator's bits through its virtual next() and nextFloat(), so
// that the sequences are the drand48 family's, bit for bit.
#pragma once

namespace qel {
class Random;
}

// Uniform in [0, n); n must be positive.
int nextInt(qel::Random& r, int n);
// Uniform multiple of 2^-53 in [0, 1).
double nextDouble(qel::Random& r);

// Normal deviates, mean 0 and standard deviation 1, by the polar method:
// each pair of accepted floats gives two, the second kept for the next call.
struct gaussianDraws {
    bool haveSpare = false;
    double spare = 0.0;

    double next(qel::Random& r);
};
