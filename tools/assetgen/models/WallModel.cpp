// The wall slab: its inner face maps the whole stone image over its 3 x 3 m.
#include "models/Box.h"
#include "models/LevelModels.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Thick enough to close the corners behind the pillars, thin enough to stay inside the neighbouring tile's wall.
constexpr float wallThickness = 0.2f;
constexpr float tileSize = 3.0f;

} // namespace

MeshBuilder buildWall()
{
    MeshBuilder mesh;
    const glm::mat4 centre = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, tileSize * 0.5f, -wallThickness * 0.5f));
    addBox(mesh, centre, glm::vec3(tileSize, tileSize, wallThickness), tileSize);
    return mesh;
}
