// The torch's flicker: one random step per frame, held within half a unit of the base power.
#include "game/TorchLight.h"

#include "base/Random.h"

#include <algorithm>

namespace game {

namespace {

// How far the flicker takes the power from its base, either way.
constexpr float flickerRange = 0.5f;

} // namespace

TorchLight::TorchLight()
{
    position = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
}

float TorchLight::getPower()
{
    return power;
}

float TorchLight::getGreatestPower()
{
    return std::max(power, basePower + flickerRange);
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
    power = std::min(power, basePower + flickerRange);
    power = std::max(power, basePower - flickerRange);
}

} // namespace game
