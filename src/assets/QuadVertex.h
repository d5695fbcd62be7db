// One corner of a quad mesh: position, colour and texture coordinate.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct QuadVertex {
    glm::vec4 position;
    glm::vec4 color;
    glm::vec2 uv;
};

static_assert(sizeof(QuadVertex) == 40, "a quad vertex is 40 bytes in the vertex buffer");
