// The one random source of the effects.
#include "base/Random.h"

#include <cstdlib>

int randomInt()
{
    // glibc's rand() reaches 2^31 - 1; its low 15 bits keep every draw in 0..32767.
    return std::rand() % 32768;
}
