// The unit quad that every billboard effect shows.
#include "particles/BillboardQuad.h"

#include "assets/Mesh.h"
#include "assets/QuadVertex.h"
#include "assets/Texture.h"

// Builds a mesh from four corners and two triangles, and frees such a mesh together with its
// texture. Texture v runs against y: the corners at y = 0.5 take v = 0, those at y = -0.5 take v =
// cell.
std::unique_ptr<Mesh> createBillboardQuad(float cell)
{
    const glm::vec4 noColor(0.0f, 0.0f, 0.0f, 0.0f);
    const QuadVertex vertices[4] = {
        {glm::vec4(-0.5f, -0.5f, 0.0f, 1.0f), noColor, glm::vec2(0.0f, cell)},
        {glm::vec4(0.5f, -0.5f, 0.0f, 1.0f), noColor, glm::vec2(cell, cell)},
        {glm::vec4(0.5f, 0.5f, 0.0f, 1.0f), noColor, glm::vec2(cell, 0.0f)},
        {glm::vec4(-0.5f, 0.5f, 0.0f, 1.0f), noColor, glm::vec2(0.0f, 0.0f)},
    };
    // Both triangles run counter-clockwise and share the diagonal from corner 0 to corner 2.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return createQuadMesh(vertices, indices);
}

void releaseBillboard(Mesh& quad, Texture& texture)
{
    releaseMesh(quad);
    releaseTexture(texture);
}
