// Each correction is the level's own matrix product for the model, without the translation that puts it in a tile.
#include "LevelPlacement.h"

#include "game/Placement.h"
#include "game/Tile.h"

namespace levelPlacement {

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
    return game::placement::torchHolderCorrection(game::placement::plusXWallTurn);
}

glm::mat4 torchCorrection()
{
    return game::placement::torchCorrection(game::placement::plusXTorchLean);
}

glm::mat4 portcullisCorrection()
{
    return game::placement::portcullisCorrection();
}

glm::mat4 goldCorrection()
{
    return game::placement::standingCorrection();
}

glm::mat4 dragonCorrection()
{
    return game::placement::standingCorrection();
}

} // namespace levelPlacement
