// Tubes swept along a path of sections with elliptic cross-sections: limbs, necks, tails, bars and spikes.
#pragma once

#include "models/MeshBuilder.h"
#include "models/UvRect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

struct TubeSection {
    glm::vec3 centre;
    // Half-widths of the cross-section: x across the path's side direction, y along its up direction.
    glm::vec2 radius;
};

struct SweptTube {
    std::vector<TubeSection> sections;
    // The up direction at the first section; it is carried along the path without twisting.
    glm::vec3 up = glm::vec3(0, 1, 0);
    int sides = 12;
    // Where the first side starts, in radians from the side direction towards the up direction.
    float startAngle = 0.0f;
    // u runs once around the tube, v from the first section to the last.
    UvRect uv;
    bool smooth = true;
};

// A smooth path through the control sections (Catmull-Rom), `steps` sections per span, ends kept.
std::vector<TubeSection> smoothSections(const std::vector<TubeSection>& control, int steps);

// Adds the tube and a flat cap over each end whose section is not a point, so the tube is a closed solid.
void addSweptTube(MeshBuilder& mesh, const SweptTube& tube);
