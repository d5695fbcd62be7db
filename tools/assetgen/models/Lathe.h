// Solids of revolution about the +Y axis.
#pragma once

#include "models/MeshBuilder.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <vector>

struct LathePoint {
    float radius;
    float height;
    // A sharp edge: the normals on either side of this point are not blended.
    bool crease = false;
};

// Texture coordinates: origin + around x (fraction of the turn) + along x (fraction of the profile's length).
struct LatheUv {
    glm::vec2 origin = glm::vec2(0.0f);
    glm::vec2 around = glm::vec2(1.0f, 0.0f);
    glm::vec2 along = glm::vec2(0.0f, 1.0f);
    // The fraction along the profile measured by height from the top instead of by length.
    bool alongByHeight = false;
};

// Turns the profile about +Y. The profile runs with the solid on its right, seen with the radius to the right and
// the height up: from the top down the outside and back in along the bottom. A closed solid starts and ends
// on the axis (or returns to its first point).
// `faceted` lights every quad flat (a square column is a lathe of four segments); the first segment starts
// `startAngle` radians from +X.
void addLathe(MeshBuilder& mesh, const std::vector<LathePoint>& profile, int segments, const LatheUv& uv,
              const glm::mat4& placement = glm::mat4(1.0f), bool faceted = false, float startAngle = 0.0f);
