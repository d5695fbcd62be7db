// The spell light's accessors; its owner drives it, so its update does nothing.
#include "game/SpellLight.h"

namespace game {

SpellLight::SpellLight()
{
    position = glm::vec4(0.0f);
}

float SpellLight::getPower()
{
    return power;
}

glm::vec4 SpellLight::getAuxiliary()
{
    return auxiliary;
}

glm::vec3 SpellLight::getColor()
{
    return color;
}

void SpellLight::update(float)
{
}

} // namespace game
