// Vertex and index bookkeeping shared by every shape of the model kit.
#include "models/MeshBuilder.h"
#include "TangentFrame.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace {

// Both addVertex and transform end here, so a moved vertex gets its frame by the same rule as a
// new one. The normal is normalised first because the tangent and the cross product are built on
// it; it must not have zero length. Directions carry w = 0, positions w = 1.
void setFrame(ModelVertex& vertex, const glm::vec3& normal, const glm::vec3& tangent)
{
    const glm::vec3 n = glm::normalize(normal);
    const glm::vec3 t = orthogonalTangent(n, tangent);
    vertex.normal = glm::vec4(n, 0.0f);
    vertex.tangent = glm::vec4(t, 0.0f);
    vertex.binormal = glm::vec4(glm::cross(n, t), 0.0f);
}

} // namespace

uint32_t MeshBuilder::addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec3& tangent,
                                const glm::vec2& uv)
{
    ModelVertex vertex;
    vertex.position = glm::vec4(position, 1.0f);
    setFrame(vertex, normal, tangent);
    vertex.color = glm::vec4(1.0f);
    vertex.uv1 = glm::vec4(uv, 0.0f, 0.0f);
    vertices.push_back(vertex);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshBuilder::addTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshBuilder::transform(const glm::mat4& matrix, size_t first)
{
    const glm::mat3 linear(matrix);
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled,
    // normal (1, 1, 0) becomes (0.5, 1, 0) and tangent (1, -1, 0) becomes (2, -1, 0), whose dot
    // product is still 0. The matrix must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (size_t i = first; i < vertices.size(); ++i) {
        ModelVertex& vertex = vertices[i];
        vertex.position = matrix * glm::vec4(glm::vec3(vertex.position), 1.0f);
        vertex.position.w = 1.0f;
        const glm::vec3 normal = normalMatrix * glm::vec3(vertex.normal);
        const glm::vec3 tangent = linear * glm::vec3(vertex.tangent);
        setFrame(vertex, normal, tangent);
    }
}

void MeshBuilder::append(const MeshBuilder& other)
{
    // Taken before the insert, while it still equals the first appended vertex's index: after 4
    // vertices, the other mesh's index 0 becomes 4.
    const auto offset = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t index : other.indices)
        indices.push_back(index + offset);
}
