// The point-light interface behind the renderer's light list.
#pragma once

#include <glm/glm.hpp>

namespace game {

class ILight
{
public:
    glm::vec4 getPosition() const;
    virtual float getPower() = 0;
    // The most power the light can have while it stands where it is: a shadow drawn for that reach serves every
    // power below it. A light that only changes as it is told has its power now.
    virtual float getGreatestPower() { return getPower(); }
    virtual glm::vec4 getAuxiliary() = 0;
    virtual glm::vec3 getColor() = 0;
    virtual void update(float dt) = 0;

    glm::vec4 position;

protected:
    // Owners delete lights through their concrete type.
    ~ILight() = default;
};

} // namespace game
