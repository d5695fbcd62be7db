// The C library's rand() as the desktop build gets it from glibc, so that a seed gives the page the same draws.
#pragma once

#include <cstdint>

class GlibcRandom {
public:
    // Unseeded, the generator starts as if seeded with 1.
    GlibcRandom();

    // Seed 0 is taken as 1.
    void seed(unsigned value);
    // The next draw in 0..2^31-1.
    int next();

private:
    static constexpr int degree = 31;
    static constexpr int separation = 3;

    int32_t state[degree];
    int front;
    int rear;
};
