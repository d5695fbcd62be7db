// glibc's additive feedback generator: 31 words of state, a lag of 3, the lowest bit of each sum dropped.
#include "GlibcRandom.h"

#include <cstdlib>

GlibcRandom::GlibcRandom()
{
    seed(1);
}

void GlibcRandom::seed(unsigned value)
{
    if (value == 0)
        value = 1;
    state[0] = static_cast<int32_t>(value);
    int32_t word = state[0];
    // The state words are 16807^i x seed mod 2^31-1, each product split so that it never overflows.
    for (int i = 1; i < degree; ++i) {
        const long hi = word / 127773;
        const long lo = word % 127773;
        long product = 16807 * lo - 2836 * hi;
        if (product < 0)
            product += 2147483647;
        word = static_cast<int32_t>(product);
        state[i] = word;
    }
    front = separation;
    rear = 0;
    for (int i = 0; i < degree * 10; ++i)
        next();
}

int GlibcRandom::next()
{
    const uint32_t sum = static_cast<uint32_t>(state[front]) + static_cast<uint32_t>(state[rear]);
    state[front] = static_cast<int32_t>(sum);
    front = (front + 1) % degree;
    rear = (rear + 1) % degree;
    return static_cast<int>(sum >> 1);
}

#ifdef __EMSCRIPTEN__
namespace {
GlibcRandom generator;
}

// The page links these in place of its own C library's, whose draws differ from the desktop's.
extern "C" void srand(unsigned value)
{
    generator.seed(value);
}

extern "C" int rand()
{
    return generator.next();
}
#endif
