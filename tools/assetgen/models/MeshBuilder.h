// The vertex and index lists of one model mesh while it is being built, in the layout the model files store.
#pragma once

#include "assets/ModelVertex.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class MeshBuilder {
public:
    // The tangent is made orthogonal to the normal and the binormal is normal x tangent, so every frame is
    // right-handed and points the binormal towards the image's top for an unmirrored uv mapping.
    uint32_t addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec3& tangent,
                       const glm::vec2& uv);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);

    // Moves the vertices from `first` on; directions turn with the matrix and stay unit length.
    // The matrix must not mirror.
    void transform(const glm::mat4& matrix, size_t first = 0);

    void append(const MeshBuilder& other);

    size_t triangleCount() const { return indices.size() / 3; }

    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
};
