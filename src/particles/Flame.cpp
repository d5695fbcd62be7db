// One burning flame of the torch.
#include "particles/Flame.h"

#include <cmath>

float Flame::frame() const
{
    const float cell = remaining / lifetime * 4.0f;
    // A zero lifetime gives no finite quotient, and a flame past its end is replaced before it is drawn.
    if (!std::isfinite(cell) || cell < 0.0f)
        return 0.0f;
    if (cell >= 4.0f)
        return 3.0f;
    return static_cast<float>(static_cast<int>(cell));
}
