// The torch's flicker: one random step per frame, held within half a unit of the base power.
#include "game/TorchLight.h"

#include "base/Random.h"

#include <algorithm>

namespace game {

TorchLight::TorchLight()
{
    position = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

float TorchLight::getPower()
{
    return power;
}

glm::vec4 TorchLight::getAuxiliary()
{
    return glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

glm::vec3 TorchLight::getColor()
{
    return color;
}

void TorchLight::update(float)
{
    // Through the shared generator, so that a seeded run flickers alike whatever the C library's range.
    const int r = randomInt() % 100;
    power = power + (static_cast<float>(r) / 400.0f - 0.125f);
    power = std::min(power, basePower + 0.5f);
    power = std::max(power, basePower - 0.5f);
}

} // namespace game
