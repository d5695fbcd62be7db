// A window of the texture that one part of a model maps onto.
#pragma once

#include <glm/vec2.hpp>

struct UvRect {
    glm::vec2 min = glm::vec2(0.0f);
    glm::vec2 max = glm::vec2(1.0f);

    // The point at fractions (s, t) of the window, s to the right and t downwards.
    glm::vec2 at(float s, float t) const { return min + (max - min) * glm::vec2(s, t); }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

// A window of the given size centred on a point of the texture.
inline UvRect uvWindow(const glm::vec2& centre, const glm::vec2& size)
{
    return UvRect{centre - size * 0.5f, centre + size * 0.5f};
}
