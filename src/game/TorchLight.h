// A warm point light whose power flickers randomly around a base value.
#pragma once

#include "game/ILight.h"

namespace game {

class TorchLight final : public ILight
{
public:
    TorchLight();

    float getPower() override;
    float getGreatestPower() override;
    glm::vec4 getAuxiliary() override;
    glm::vec3 getColor() override;
    void update(float dt) override;

    glm::vec3 color = glm::vec3(1.0f);
    float power = 0.0f;
    float basePower = 0.0f;
};

} // namespace game
