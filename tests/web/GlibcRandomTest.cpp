// The page's generator against the desktop C library's own rand(), seed by seed.
#include "GlibcRandom.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(GlibcRandom, DrawsWhatTheDesktopLibraryDraws)
{
    // 0 is taken as 1; seeds at and above 2^31 turn negative in the first state word.
    const unsigned seeds[] = {0u, 1u, 2u, 12345u, 1766000000u, 0x7FFFFFFFu, 0x80000000u, UINT_MAX};
    for (unsigned seed : seeds) {
        GlibcRandom generator;
        generator.seed(seed);
        srand(seed);
        for (int draw = 0; draw < 2000; ++draw) {
            const int expected = rand();
            ASSERT_EQ(generator.next(), expected) << "seed " << seed << ", draw " << draw;
        }
    }
}

TEST(GlibcRandom, UnseededStartsAsSeedOne)
{
    GlibcRandom unseeded;
    GlibcRandom seeded;
    seeded.seed(1);
    for (int draw = 0; draw < 100; ++draw)
        EXPECT_EQ(unseeded.next(), seeded.next());
}

TEST(GlibcRandom, ReseedingStartsTheSequenceAgain)
{
    GlibcRandom generator;
    generator.seed(7);
    const int first = generator.next();
    for (int draw = 0; draw < 500; ++draw)
        generator.next();
    generator.seed(7);
    EXPECT_EQ(generator.next(), first);
}
