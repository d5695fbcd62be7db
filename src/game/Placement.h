// How the level turns and scales its models into place, shared by the level and the asset generator.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace game::placement {

inline const glm::vec3 axisX(1.0f, 0.0f, 0.0f);
inline const glm::vec3 axisY(0.0f, 1.0f, 0.0f);
inline const glm::vec3 axisZ(0.0f, 0.0f, 1.0f);

// The torch holder's quarter turn onto the +X wall, and the torch's lean: a quarter turn up and 20 degrees out.
// On the -X wall both turn the other way.
constexpr float plusXWallTurn = 90.0f;
constexpr float plusXTorchLean = 110.0f;

glm::mat4 translation(float x, float y, float z);
glm::mat4 translation(const glm::vec3& offset);
glm::mat4 rotation(float degrees, const glm::vec3& axis);
// The prop models are made at 100 model units to the world unit.
glm::mat4 propScale();

// Where one of the level's single props stands: its tile, and its point from the tile's centre on the floor.
struct PropSpot {
    int column;
    int row;
    glm::vec3 point;
};
inline const PropSpot portcullisSpot{1, 4, glm::vec3(0.0f, 0.0f, 1.5f)};
// The treasury's holder and torch hang on its +X wall, beside its gold.
inline const PropSpot treasuryTorchHolderSpot{1, 5, glm::vec3(1.5f, 1.8f, 0.0f)};
inline const PropSpot treasuryTorchSpot{1, 5, glm::vec3(1.2f, 1.6f, 0.05f)};
// A second holder and torch, without a flame, hang on the -X wall of tile (2, 1), turned the other way.
inline const PropSpot minusXTorchHolderSpot{2, 1, glm::vec3(-1.5f, 1.7f, 0.0f)};
inline const PropSpot minusXTorchSpot{2, 1, glm::vec3(-1.2f, 1.5f, 0.05f)};
inline const PropSpot goldSpot{1, 5, glm::vec3(0.0f)};
inline const PropSpot dragonSpot{7, 8, glm::vec3(0.0f)};

// Each prop's placement without the translation that puts it in its tile.
glm::mat4 portcullisCorrection();
glm::mat4 torchHolderCorrection(float wallTurn);
glm::mat4 torchCorrection(float lean);
// The gold and the dragon statue stand up from their models.
glm::mat4 standingCorrection();

} // namespace game::placement
