// Swept tubes: a ring net along the path with parallel-transported frames and flat end caps.
#include "models/SweptTube.h"

#include "models/SurfaceGrid.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Subtracts the projection on direction, which is right only for a direction of unit length. The
// result shrinks to zero when v is parallel to direction, so that case has to be ruled out before
// normalizing it.
glm::vec3 perpendicularPart(const glm::vec3& v, const glm::vec3& direction)
{
    return v - direction * glm::dot(v, direction);
}

glm::vec3 anyPerpendicular(const glm::vec3& n)
{
    // With |n.y| just under 0.9 the part of +Y left over still has a length of about 0.44; from
    // there on +X takes over, so the normalization never meets a vanishing vector.
    const glm::vec3 axis = std::fabs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(perpendicularPart(axis, n));
}

// A fan over one end ring; `outward` is the direction the cap faces.
void addCap(MeshBuilder& mesh, const glm::vec3& centre, const std::vector<glm::vec3>& ring, const glm::vec3& outward,
            const glm::vec3& side, float ringRadius, const UvRect& uv)
{
    const glm::vec3 tangent = glm::normalize(perpendicularPart(side, outward));
    const glm::vec3 binormal = glm::cross(outward, tangent);
    // The ring's largest radius maps to 0.45 of the window's shorter side, so the cap keeps a
    // margin inside it: in a window of 0.12 by 0.8 it reaches 0.054 from the centre. ringRadius
    // must not be zero.
    const float scale = 0.45f * std::min(uv.size().x, uv.size().y) / ringRadius;
    const auto uvOf = [&](const glm::vec3& p) {
        const glm::vec3 d = p - centre;
        return uv.centre() + glm::vec2(glm::dot(d, tangent), -glm::dot(d, binormal)) * scale;
    };
    const uint32_t middle = mesh.addVertex(centre, outward, tangent, uvOf(centre));
    std::vector<uint32_t> rim;
    for (const glm::vec3& p : ring)
        rim.push_back(mesh.addVertex(p, outward, tangent, uvOf(p)));
    // The fan must turn counter-clockwise as seen from the side the cap faces.
    const glm::vec3 turn = glm::cross(ring[0] - centre, ring[1] - centre);
    // Both ends pass their ring in the same order while their outward directions oppose, so one of
    // the two fans has to be reversed. The first two rim points decide for the whole fan.
    const bool clockwise = glm::dot(turn, outward) < 0.0f;
    // The ring repeats its first point at the end, so stopping one short still closes the fan.
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        if (clockwise)
            mesh.addTriangle(middle, rim[i + 1], rim[i]);
        else
            mesh.addTriangle(middle, rim[i], rim[i + 1]);
    }
}

// Runs from p1 at t = 0 to p2 at t = 1, with slopes of half p2 - p0 and half p3 - p1, so adjoining
// spans meet without a kink.
template <typename T>
T catmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

} // namespace

std::vector<TubeSection> smoothSections(const std::vector<TubeSection>& control, int steps)
{
    // One step per span would only return the control sections, and zero would divide by zero
    // below.
    if (control.size() < 3 || steps < 2)
        return control;
    const int last = static_cast<int>(control.size()) - 1;
    // Beyond either end the end section stands in for the missing neighbour.
    const auto at = [&](int i) { return control[static_cast<size_t>(std::clamp(i, 0, last))]; };
    std::vector<TubeSection> path;
    for (int span = 0; span < last; ++span) {
        // Stops before t = 1, because that point is the next span's first; the very last one is
        // added after the loops. Four control sections at 6 steps give 3 * 6 + 1 = 19.
        for (int step = 0; step < steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            TubeSection s;
            s.centre = catmullRom(at(span - 1).centre, at(span).centre, at(span + 1).centre, at(span + 2).centre, t);
            // The cubic can overshoot below zero: radii 1, 0, 0, 0 give -0.0625 halfway along the
            // span.
            s.radius = glm::max(glm::vec2(0.0f), catmullRom(at(span - 1).radius, at(span).radius,
                                                            at(span + 1).radius, at(span + 2).radius, t));
            path.push_back(s);
        }
    }
    path.push_back(control.back());
    return path;
}

void addSweptTube(MeshBuilder& mesh, const SweptTube& given)
{
    // A section on top of the one before it has no direction; it is dropped.
    SweptTube tube = given;
    tube.sections.clear();
    for (const TubeSection& section : given.sections) {
        // Compares with the last section kept, so the total length used as a divisor below is
        // above zero.
        if (tube.sections.empty() || glm::length(section.centre - tube.sections.back().centre) > 1e-6f)
            tube.sections.push_back(section);
    }
    const int count = static_cast<int>(tube.sections.size());
    if (count < 2 || tube.sides < 3)
        return;
    std::vector<glm::vec3> forward(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const glm::vec3 next = tube.sections[static_cast<size_t>(std::min(k + 1, count - 1))].centre;
        const glm::vec3 previous = tube.sections[static_cast<size_t>(std::max(k - 1, 0))].centre;
        // An inner section faces along the chord between its neighbours, an end section along its
        // only span.
        forward[static_cast<size_t>(k)] = glm::normalize(next - previous);
    }
    // v follows the length travelled, not the section index: spans of 1 and 3 give v = 0, 0.25 and
    // 1, so the texture is not stretched unevenly.
    std::vector<float> distance(static_cast<size_t>(count), 0.0f);
    for (int k = 1; k < count; ++k)
        distance[static_cast<size_t>(k)] = distance[static_cast<size_t>(k - 1)] +
            glm::length(tube.sections[static_cast<size_t>(k)].centre - tube.sections[static_cast<size_t>(k - 1)].centre);

    // One column more than sides, since the seam needs both u = 0 and u = 1 at the same place.
    SurfaceGrid grid(tube.sides + 1, count);
    grid.closedAround = true;
    grid.smooth = tube.smooth;
    glm::vec3 up = perpendicularPart(tube.up, forward[0]);
    up = glm::length(up) > 1e-6f ? glm::normalize(up) : anyPerpendicular(forward[0]);
    std::vector<glm::vec3> sideAt(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const glm::vec3 f = forward[static_cast<size_t>(k)];
        // Each up is the previous one flattened into the new cross-section, so the sections must
        // be visited in order.
        const glm::vec3 carried = perpendicularPart(up, f);
        up = glm::length(carried) > 1e-6f ? glm::normalize(carried) : anyPerpendicular(f);
        // side x up = -forward, so that the net's outward side is the outside of the tube.
        const glm::vec3 side = glm::normalize(glm::cross(f, up));
        sideAt[static_cast<size_t>(k)] = side;
        const TubeSection& section = tube.sections[static_cast<size_t>(k)];
        const float t = distance[static_cast<size_t>(k)] / distance.back();
        for (int i = 0; i <= tube.sides; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(tube.sides);
            const float angle = tube.startAngle + 2.0f * static_cast<float>(M_PI) * s;
            grid.point(i, k) = section.centre + side * (section.radius.x * std::cos(angle)) +
                               up * (section.radius.y * std::sin(angle));
            grid.uv(i, k) = tube.uv.at(s, t);
        }
    }
    addSurfaceGrid(mesh, grid);

    for (int end : {0, count - 1}) {
        const TubeSection& section = tube.sections[static_cast<size_t>(end)];
        const float ringRadius = std::max(section.radius.x, section.radius.y);
        // A pointed end needs no cap, and its radius would be a zero divisor in addCap.
        if (ringRadius < 1e-6f)
            continue;
        std::vector<glm::vec3> ring;
        // Reuses column 0 for the closing point, so rounding in the sine and cosine cannot leave a
        // gap.
        for (int i = 0; i <= tube.sides; ++i)
            ring.push_back(grid.point(i == tube.sides ? 0 : i, end));
        const glm::vec3 outward = end == 0 ? -forward[0] : forward[static_cast<size_t>(end)];
        addCap(mesh, section.centre, ring, outward, sideAt[static_cast<size_t>(end)], ringRadius, tube.uv);
    }
}
