// The mesh kit's shapes: closed solids facing out, with the volume they should enclose and sound tangent frames.
#include "MeshChecks.h"
#include "models/Box.h"
#include "models/Extrusion.h"
#include "models/Lathe.h"
#include "models/SweptTube.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Builds the shapes of one table, shapeCases, and puts them through the same checks: closed
// surface, a single piece, positive volume, and sound frames, winding and uv. A table entry pairs
// a builder with a volume worked out by hand, so a closed shape of the wrong size is caught too.
// The later tests cover what the table does not pin down: the box's uv mapping, the triangles of
// an outline and what a transform does to directions.
constexpr double pi = 3.14159265358979323846;

// A placement that turns, moves and scales, so that no shape passes only because it sits at the origin.
glm::mat4 awkwardPlacement()
{
    // The matrices apply from right to left: a point is scaled, then turned, then moved. The scale
    // is the same on all axes, so shapes keep their angles.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, -1.2f, 2.0f)) *
           glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 2, -0.5f))) *
           glm::scale(glm::mat4(1.0f), glm::vec3(1.5f));
}

// The volume is the one after any placement the builder applies, and the tolerance is a fraction
// of it. A volume of zero or less means that no exact figure is given, and the test then asks only
// for a positive one.
struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    double volume;
    double tolerance;
};

// A regular n-gon of corner radius r has area n r^2 sin(2 pi / n) / 2.
double polygonArea(int n, double r)
{
    // With n = 4 and r = 0.4 this is 4 * 0.16 * 1 / 2 = 0.32, a square with a diagonal of 0.8.
    return n * r * r * std::sin(2.0 * pi / n) / 2.0;
}

std::vector<ShapeCase> shapeCases()
{
    // Lengths grow by awkwardPlacement's 1.5, so volumes grow by 3.375. The two must change
    // together; entries built without that placement leave the factor out.
    const double scaled = 1.5 * 1.5 * 1.5;
    return {
        {"box", [](MeshBuilder& m) { addBox(m, awkwardPlacement(), glm::vec3(1.0f, 2.0f, 0.5f), 3.0f); },
         1.0 * scaled, 1e-4},
        {"lathe cylinder",
         [](MeshBuilder& m) {
             // The profile starts and ends at radius 0, which closes both ends. Twelve sides
             // enclose less than a true circle: 12 * 0.25 * 0.5 / 2 = 0.75, times 3.375 is 2.53.
             addLathe(m, {{0.0f, 1.0f}, {0.5f, 1.0f, true}, {0.5f, 0.0f, true}, {0.0f, 0.0f}}, 12, LatheUv(),
                      awkwardPlacement());
         },
         polygonArea(12, 0.5) * scaled, 1e-4},
        {"faceted lathe column",
         [](MeshBuilder& m) {
             addLathe(m, {{0.0f, 0.0f, true}, {0.4f, 0.0f, true}, {0.4f, -3.0f, true}, {0.0f, -3.0f}}, 4, LatheUv(),
                      awkwardPlacement(), true, 0.785398f);
         },
         polygonArea(4, 0.4) * 3.0 * scaled, 1e-4},
        {"lathe ring",
         [](MeshBuilder& m) {
             // This profile never reaches the axis, so it repeats its first point at the end.
             // Without that point the inner wall would be missing and the solid open.
             addLathe(m, {{0.2f, 0.1f, true}, {0.3f, 0.1f, true}, {0.3f, -0.1f, true}, {0.2f, -0.1f, true},
                          {0.2f, 0.1f, true}},
                      16, LatheUv(), awkwardPlacement());
         },
         (polygonArea(16, 0.3) - polygonArea(16, 0.2)) * 0.2 * scaled, 1e-4},
        {"straight tube with caps",
         [](MeshBuilder& m) {
             SweptTube t;
             t.sections = {{glm::vec3(0, 0, 0), glm::vec2(0.2f, 0.1f)}, {glm::vec3(0, 0, 1), glm::vec2(0.2f, 0.1f)}};
             t.sides = 16;
             addSweptTube(m, t);
             // The tube is built without a placement and moved afterwards, which also puts
             // MeshBuilder::transform through the solid checks.
             m.transform(awkwardPlacement());
         },
         // An ellipse's inscribed 16-gon has the circle's 16-gon area scaled by the ratio of its radii.
         polygonArea(16, 0.2) * 0.5 * 1.0 * scaled, 1e-4},
        {"bent tube ending in a point",
         [](MeshBuilder& m) {
             SweptTube t;
             // The radius falls to zero at the last section, which makes the point. The bend has
             // no simple exact volume, hence the -1 below.
             t.sections = smoothSections({{glm::vec3(0, 0, 0), glm::vec2(0.1f)},
                                          {glm::vec3(0, 1, 0.2f), glm::vec2(0.08f)},
                                          {glm::vec3(0.5f, 1.5f, 0.5f), glm::vec2(0.05f)},
                                          {glm::vec3(0.8f, 1.4f, 0.9f), glm::vec2(0.0f)}},
                                         6);
             t.up = glm::vec3(0, 0, 1);
             addSweptTube(m, t);
         },
         -1.0, 0.0},
        {"tube with a repeated section",
         [](MeshBuilder& m) {
             SweptTube t;
             // Two sections in one place have no direction between them, so the tube must take its
             // course from elsewhere. The expected volume is that of a plain tube of length 1: the
             // repeat adds nothing.
             t.sections = {{glm::vec3(0, 0, 0), glm::vec2(0.1f)}, {glm::vec3(0, 0, 0), glm::vec2(0.1f)},
                           {glm::vec3(1, 0, 0), glm::vec2(0.1f)}};
             t.sides = 16;
             addSweptTube(m, t);
         },
         polygonArea(16, 0.1), 1e-4},
        {"square spike",
         [](MeshBuilder& m) {
             SweptTube t;
             // The volume is a shaft of 2.5 and a pyramid of height 0.5, which counts a third:
             // 0.02 * (2.5 + 0.1667) = 0.0533.
             t.sections = {{glm::vec3(0, 3, 0), glm::vec2(0.1f)}, {glm::vec3(0, 0.5f, 0), glm::vec2(0.1f)},
                           {glm::vec3(0, 0, 0), glm::vec2(0.0f)}};
             t.up = glm::vec3(0, 0, 1);
             t.sides = 4;
             t.smooth = false;
             addSweptTube(m, t);
         },
         polygonArea(4, 0.1) * (2.5 + 0.5 / 3.0), 1e-4},
        {"concave extrusion",
         [](MeshBuilder& m) {
             // The notch takes a triangle of base 1 and height 0.7 out of the unit square, leaving
             // 0.65. Times the depth 0.2 and 3.375 that is 0.43875.
             addExtrusion(m, awkwardPlacement(), {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.3f}, {0, 1}}, 0.2f, 3.0f);
         },
         (1.0 - 0.5 * 0.7) * 0.2 * scaled, 1e-4},
        {"extrusion given clockwise",
         [](MeshBuilder& m) { addExtrusion(m, glm::mat4(1.0f), {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.5f, 3.0f); },
         0.5, 1e-5},
    };
}

} // namespace

TEST(ModelKit, ShapesAreClosedSolidsFacingOut)
{
    for (const ShapeCase& shape : shapeCases()) {
        MeshBuilder mesh;
        shape.build(mesh);
        ASSERT_GT(mesh.triangleCount(), 0u) << shape.name;
        EXPECT_TRUE(isClosed(mesh)) << shape.name;
        const std::vector<double> volumes = pieceVolumes(mesh);
        ASSERT_EQ(volumes.size(), 1u) << shape.name;
        EXPECT_GT(volumes[0], 0.0) << shape.name;
        if (shape.volume > 0.0) {
            // The fixed 1e-7 is added to the relative slack: for the clockwise extrusion that
            // allows 0.5 * 1e-5 + 1e-7 = 5.1e-6.
            EXPECT_NEAR(volumes[0], shape.volume, shape.volume * shape.tolerance + 1e-7) << shape.name;
        }
    }
}

TEST(ModelKit, ShapesHaveSoundFramesWindingAndUv)
{
    for (const ShapeCase& shape : shapeCases()) {
        MeshBuilder mesh;
        shape.build(mesh);
        // The three checks return an empty string when they find nothing, so a failure prints what
        // they found.
        EXPECT_EQ(vertexFault(mesh), "") << shape.name;
        EXPECT_EQ(windingFault(mesh), "") << shape.name;
        EXPECT_EQ(uvFrameFault(mesh), "") << shape.name;
    }
}

TEST(ModelKit, BoxFaceMapsItsSizeToTheImage)
{
    // A 3 m face mapped at 3 m per image covers the whole image, its top edge at v = 0.
    MeshBuilder mesh;
    addBox(mesh, glm::mat4(1.0f), glm::vec3(3.0f, 3.0f, 0.2f), 3.0f);
    int frontCorners = 0;
    for (const ModelVertex& v : mesh.vertices) {
        // Only the +z face is examined. The count after the loop proves that its four corners were
        // reached, as a box without such normals would skip the checks unnoticed.
        if (v.normal.z < 0.99f)
            continue;
        ++frontCorners;
        EXPECT_FLOAT_EQ(v.uv1.x, v.position.x > 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(v.uv1.y, v.position.y > 0 ? 0.0f : 1.0f);
    }
    EXPECT_EQ(frontCorners, 4);
}

TEST(ModelKit, OutlineTriangulationCoversConcaveShapes)
{
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        double area;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {2, 0}, {0, 1}}, 1.0},
        {"notched square", {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.3f}, {0, 1}}, 0.65},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> triangles = triangulateOutline(c.outline);
        // A simple outline of n corners splits into n - 2 triangles: five corners give three
        // triangles and nine indices.
        ASSERT_EQ(triangles.size(), (c.outline.size() - 2) * 3) << c.name;
        double area = 0.0;
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const glm::vec2 a = c.outline[triangles[i]], b = c.outline[triangles[i + 1]], d = c.outline[triangles[i + 2]];
            // The cross product is twice the signed area, positive when the corners run
            // counter-clockwise; (0,0), (2,0), (0,1) give 2 * 1 - 0 = 2. Since each triangle must
            // be positive, an overlap cannot be cancelled out by a flipped one and shows up in the
            // sum.
            const double twice = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            EXPECT_GT(twice, 0.0) << c.name;
            area += twice / 2.0;
        }
        EXPECT_NEAR(area, c.area, 1e-6) << c.name;
    }
}

TEST(ModelKit, TransformTurnsDirectionsAndKeepsThemUnit)
{
    MeshBuilder mesh;
    mesh.addVertex(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec2(0.5f));
    // The point goes from (1, 0, 0) to (100, 0, 0), turns to (0, 0, -100) and rises to (0, 2,
    // -100). Directions must take the turn alone: +z becomes +x, +x becomes -z, and the binormal
    // stays on the axis of rotation. A scale of 100 makes a missed normalisation obvious.
    mesh.transform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(100.0f)));
    const ModelVertex& v = mesh.vertices[0];
    EXPECT_NEAR(glm::length(glm::vec3(v.position) - glm::vec3(0, 2, -100)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec3(v.normal) - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(v.tangent) - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(v.binormal) - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}
