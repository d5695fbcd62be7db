// Boxes built from six two-by-two nets.
#include "models/Box.h"

#include "models/SurfaceGrid.h"

#include <glm/geometric.hpp>

namespace {

struct Face {
    glm::vec3 normal;
    glm::vec3 right;
};

// The image's right on each face, chosen so that its top is +Y on the sides and the faces are not mirrored.
const Face faces[6] = {
    {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}},
    {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}},   {{0, -1, 0}, {1, 0, 0}},
};

} // namespace

void addBox(MeshBuilder& mesh, const glm::mat4& placement, const glm::vec3& size, float metresPerImage,
            const glm::vec2& uvCentre)
{
    const size_t first = mesh.vertices.size();
    const glm::vec3 half = size * 0.5f;
    for (const Face& face : faces) {
        const glm::vec3 up = glm::cross(face.normal, face.right);
        const float width = glm::dot(glm::abs(face.right), size);
        const float height = glm::dot(glm::abs(up), size);
        const glm::vec3 centre = face.normal * half;
        SurfaceGrid grid(2, 2);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const float s = static_cast<float>(column) - 0.5f;
                const float t = static_cast<float>(row) - 0.5f;
                grid.point(column, row) = centre + face.right * (s * width) - up * (t * height);
                grid.uv(column, row) = uvCentre + glm::vec2(s * width, t * height) / metresPerImage;
            }
        }
        addSurfaceGrid(mesh, grid);
    }
    mesh.transform(placement, first);
}
