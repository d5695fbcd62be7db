// The position every light kind shares.
#include "game/ILight.h"

namespace game {

glm::vec4 ILight::getPosition() const
{
    return position;
}

} // namespace game
