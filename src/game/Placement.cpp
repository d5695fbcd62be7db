// The level's placement matrices, built from GLM's translate, rotate and scale in the level's order.
#include "game/Placement.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace game::placement {

glm::mat4 translation(float x, float y, float z)
{
    return translation(glm::vec3(x, y, z));
}

glm::mat4 translation(const glm::vec3& offset)
{
    return glm::translate(glm::mat4(1.0f), offset);
}

glm::mat4 rotation(float degrees, const glm::vec3& axis)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
}

glm::mat4 propScale()
{
    return glm::scale(glm::mat4(1.0f), glm::vec3(0.01f, 0.01f, 0.01f));
}

glm::mat4 portcullisCorrection()
{
    // The scale is uniform, so it commutes with the turn, and this order gives the same matrix as
    // scaling first.
    return propScale() * rotation(90.0f, axisX);
}

glm::mat4 torchHolderCorrection(float wallTurn)
{
    // Read right to left: scaled, stood up about X, then turned about Y to its wall. The two turns
    // do not commute.
    return rotation(wallTurn, axisY) * rotation(90.0f, axisX) * propScale();
}

// A lean of 110 takes the model's +X axis to about (-0.34, 0.94, 0): mostly up, tipped towards -X.
glm::mat4 torchCorrection(float lean)
{
    return rotation(lean, axisZ) * propScale();
}

glm::mat4 standingCorrection()
{
    return rotation(90.0f, axisX) * propScale();
}

} // namespace game::placement
