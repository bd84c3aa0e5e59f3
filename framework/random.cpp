#include "framework/random.h"

#include <cstdint>

int bb_random_Seed = 1234;

namespace {

// One step of the generator: advances the state modulo 2^32 and returns its
// top 24 bits as a fraction in [0, 1).
float step() {
    uint32_t state = static_cast<uint32_t>(bb_random_Seed) * 1664525u + 1013904223u;
    bb_random_Seed = static_cast<int>(state);
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

} // namespace

float bb_random_Rnd() {
    return step();
}

float bb_random_Rnd2(float low, float high) {
    float r = step();
    return low + (high - low) * r;
}

float bb_random_Rnd3(float range) {
    return step() * range;
}

int bb_math_Abs(int x) {
    // Two's-complement negation: the most negative int stays as it is.
    if (x < 0) return static_cast<int>(0u - static_cast<uint32_t>(x));
    return x;
}

float bb_math_Abs2(float x) {
    if (x >= 0) return x;
    return -x;
}
