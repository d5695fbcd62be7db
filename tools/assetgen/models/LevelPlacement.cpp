// Each correction is the level's own matrix product for the model, without the translation that puts it in a tile.
#include "models/LevelPlacement.h"

#include "game/Tile.h"

#include <glm/gtc/matrix_transform.hpp>

namespace levelPlacement {
namespace {

const glm::vec3 xAxis(1, 0, 0);
const glm::vec3 yAxis(0, 1, 0);
const glm::vec3 zAxis(0, 0, 1);

glm::mat4 rotation(float degrees, const glm::vec3& axis)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
}

glm::mat4 propScale()
{
    return glm::scale(glm::mat4(1.0f), glm::vec3(0.01f, 0.01f, 0.01f));
}

} // namespace

// The fixed corrections are the tile's own, whatever tile.
glm::mat4 modelScale()
{
    return game::Tile(0, 0).modelScale;
}

glm::mat4 modelOrientation()
{
    return game::Tile(0, 0).modelOrientation;
}

glm::mat4 pillarFlip()
{
    return game::Tile(0, 0).pillarFlip;
}

glm::mat4 wallCorrection()
{
    return modelOrientation() * modelScale();
}

glm::mat4 pillarCorrection()
{
    return pillarFlip() * modelOrientation() * modelScale();
}

glm::mat4 torchHolderCorrection()
{
    return rotation(90.0f, yAxis) * rotation(90.0f, xAxis) * propScale();
}

glm::mat4 torchCorrection()
{
    return rotation(110.0f, zAxis) * propScale();
}

glm::mat4 portcullisCorrection()
{
    return propScale() * rotation(90.0f, xAxis);
}

glm::mat4 goldCorrection()
{
    return rotation(90.0f, xAxis) * propScale();
}

glm::mat4 dragonCorrection()
{
    return rotation(90.0f, xAxis) * propScale();
}

} // namespace levelPlacement
