// The draws a seeded generator will hand out, taken in advance so tests can predict each effect's values.
#pragma once

#include "base/Random.h"

#include <cstdlib>
#include <vector>

// The next `count` draws after srand(seed); the generator is seeded again afterwards so the code under test
// sees the same sequence.
inline std::vector<int> drawsAfterSeed(unsigned seed, int count)
{
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(randomInt());
    std::srand(seed);
    return draws;
}

// lo + (hi - lo) * r / 32767 in single precision.
inline float uniformFromDraw(float lo, float hi, int r)
{
    return lo + (hi - lo) * static_cast<float>(r) / 32767.0f;
}

// The first seed from `start` on whose first draw satisfies the predicate.
template <typename Predicate>
unsigned seedWhoseFirstDraw(Predicate predicate, unsigned start = 1)
{
    for (unsigned seed = start;; ++seed) {
        std::srand(seed);
        if (predicate(randomInt()))
            return seed;
    }
}
