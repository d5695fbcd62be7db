// A point light whose owner sets its position and power from outside every frame.
#pragma once

#include "game/ILight.h"

namespace game {

class SpellLight final : public ILight
{
public:
    SpellLight();

    float getPower() override;
    glm::vec4 getAuxiliary() override;
    glm::vec3 getColor() override;
    void update(float dt) override;

    glm::vec4 auxiliary;
    glm::vec3 color;
    // Zero switches the light's contribution off; it still counts as a light.
    float power = 0.0f;
};

} // namespace game
