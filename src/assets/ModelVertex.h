// One vertex of a model mesh as it lies in a .model file and in the vertex buffer: eleven four-float attributes.
#pragma once

#include <glm/vec4.hpp>

struct ModelVertex {
    glm::vec4 position;
    glm::vec4 normal;
    glm::vec4 tangent;
    glm::vec4 binormal;
    glm::vec4 color;
    glm::vec4 uv1;
    glm::vec4 uv2;
    glm::vec4 uv3;
    glm::vec4 uv4;
    glm::vec4 boneIndex;
    glm::vec4 boneWeight;
};

static_assert(sizeof(ModelVertex) == 176, "a model vertex is 176 bytes on disk and on the GPU");
