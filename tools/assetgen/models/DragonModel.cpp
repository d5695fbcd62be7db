// The dragon statue: a seated stone dragon, head raised with open jaws, wings folded, tail curled on its plinth.
#include "models/Box.h"
#include "models/Extrusion.h"
#include "models/Lathe.h"
#include "models/LevelModels.h"
#include "models/ScatterRandom.h"
#include "models/SweptTube.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = static_cast<float>(M_PI);
// The stone image covers a square of this side.
constexpr float stoneMetres = 1.5f;
constexpr float plinthTop = 0.45f;
// The dragon looks along -Z, turned this far towards -X, between the two places from which the walk sees it.
constexpr float turnDegrees = 30.0f;

using Sections = std::vector<TubeSection>;

// Builds the parts with their own patches of the stone image, the same patches on every run.
class DragonSculptor {
public:
    explicit DragonSculptor(MeshBuilder& mesh) : mesh(mesh), random(0xD2A60Du) {}

    UvRect patch(float width, float height)
    {
        const glm::vec2 size = glm::min(glm::vec2(width, height) / stoneMetres, glm::vec2(0.98f));
        const glm::vec2 centre(random.uniform(size.x * 0.5f + 0.01f, 0.99f - size.x * 0.5f),
                               random.uniform(size.y * 0.5f + 0.01f, 0.99f - size.y * 0.5f));
        return uvWindow(centre, size);
    }

    void tube(const Sections& control, const glm::vec3& up, int sides = 14, int steps = 4)
    {
        SweptTube t;
        t.sections = smoothSections(control, steps);
        t.up = up;
        t.sides = sides;
        float length = 0.0f;
        float radius = 0.0f;
        for (size_t i = 0; i < t.sections.size(); ++i) {
            radius = std::max(radius, std::max(t.sections[i].radius.x, t.sections[i].radius.y));
            if (i > 0)
                length += glm::length(t.sections[i].centre - t.sections[i - 1].centre);
        }
        t.uv = patch(2.0f * pi * radius, length);
        addSweptTube(mesh, t);
    }

    // A cone from `base` to `tip`: teeth, claws, horns' tips and spines.
    void spike(const glm::vec3& base, const glm::vec3& tip, float radius, int sides = 5)
    {
        const glm::vec3 along = glm::normalize(tip - base);
        const glm::vec3 up = std::fabs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        tube({{base - along * radius * 0.5f, glm::vec2(radius)}, {base, glm::vec2(radius)},
              {tip, glm::vec2(0.0f)}},
             up, sides, 1);
    }

    void sphere(const glm::vec3& centre, float radius)
    {
        std::vector<LathePoint> profile;
        const int steps = 6;
        for (int i = 0; i <= steps; ++i) {
            const float a = pi * static_cast<float>(i) / static_cast<float>(steps);
            profile.push_back({radius * std::sin(a), radius * std::cos(a)});
        }
        const UvRect window = patch(2.0f * pi * radius, pi * radius);
        LatheUv uv;
        uv.origin = window.min;
        uv.around = glm::vec2(window.size().x, 0.0f);
        uv.along = glm::vec2(0.0f, window.size().y);
        addLathe(mesh, profile, 10, uv, glm::translate(glm::mat4(1.0f), centre));
    }

    void slab(const glm::vec3& centre, const glm::vec3& size)
    {
        addBox(mesh, glm::translate(glm::mat4(1.0f), centre), size, stoneMetres,
               patch(std::max(size.x, size.z), std::max(size.x, size.z)).centre());
    }

    // A thin slab of the outline in the plane's XY; the outline is centred first so its patch fits on both faces.
    void membrane(const glm::mat4& plane, std::vector<glm::vec2> outline)
    {
        glm::vec2 low(INFINITY), high(-INFINITY);
        for (const glm::vec2& p : outline) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        const glm::vec2 middle = (low + high) * 0.5f;
        for (glm::vec2& p : outline)
            p -= middle;
        const glm::vec2 size = high - low;
        const glm::vec2 centre = patch(size.x, size.y).centre();
        addExtrusion(mesh, plane * glm::translate(glm::mat4(1.0f), glm::vec3(middle, 0.0f)), outline, 0.014f,
                     stoneMetres, centre);
    }

    MeshBuilder& mesh;
    ScatterRandom random;
};

void addPlinth(DragonSculptor& s)
{
    s.slab(glm::vec3(0.0f, 0.04f, 0.0f), glm::vec3(1.42f, 0.08f, 1.42f));
    s.slab(glm::vec3(0.0f, 0.23f, 0.0f), glm::vec3(1.26f, 0.3f, 1.26f));
    s.slab(glm::vec3(0.0f, 0.415f, 0.0f), glm::vec3(1.36f, 0.07f, 1.36f));
}

void addTorso(DragonSculptor& s)
{
    s.tube({{{0.0f, 0.66f, 0.44f}, {0.06f, 0.05f}},
            {{0.0f, 0.7f, 0.36f}, {0.17f, 0.15f}},
            {{0.0f, 0.77f, 0.18f}, {0.23f, 0.21f}},
            {{0.0f, 0.85f, 0.0f}, {0.22f, 0.21f}},
            {{0.0f, 0.95f, -0.13f}, {0.18f, 0.18f}},
            {{0.0f, 1.03f, -0.21f}, {0.12f, 0.12f}},
            {{0.0f, 1.07f, -0.24f}, {0.04f, 0.04f}}},
           glm::vec3(0, 1, 0), 18);
    // The belly, lighter and ribbed, under the chest.
    s.tube({{{0.0f, 0.64f, 0.2f}, {0.08f, 0.05f}},
            {{0.0f, 0.66f, 0.05f}, {0.15f, 0.1f}},
            {{0.0f, 0.78f, -0.12f}, {0.13f, 0.1f}},
            {{0.0f, 0.92f, -0.24f}, {0.08f, 0.07f}}},
           glm::vec3(0, 1, 0), 14);
}

void addNeckAndHead(DragonSculptor& s)
{
    s.tube({{{0.0f, 0.96f, -0.12f}, {0.14f, 0.14f}},
            {{0.0f, 1.12f, -0.25f}, {0.12f, 0.12f}},
            {{0.0f, 1.29f, -0.3f}, {0.1f, 0.1f}},
            {{0.0f, 1.43f, -0.29f}, {0.085f, 0.085f}},
            {{0.0f, 1.55f, -0.31f}, {0.075f, 0.075f}},
            {{0.0f, 1.62f, -0.36f}, {0.065f, 0.065f}}},
           glm::vec3(0, 0, 1), 16);
    // Skull and upper jaw in one, the snout pointing forward and a little down.
    s.tube({{{0.0f, 1.64f, -0.31f}, {0.04f, 0.04f}},
            {{0.0f, 1.66f, -0.35f}, {0.085f, 0.075f}},
            {{0.0f, 1.665f, -0.42f}, {0.082f, 0.07f}},
            {{0.0f, 1.64f, -0.5f}, {0.058f, 0.05f}},
            {{0.0f, 1.62f, -0.58f}, {0.047f, 0.04f}},
            {{0.0f, 1.61f, -0.635f}, {0.04f, 0.03f}},
            {{0.0f, 1.607f, -0.66f}, {0.015f, 0.012f}}},
           glm::vec3(0, 1, 0), 16);
    // The lower jaw hangs open from its hinge below the ears.
    s.tube({{{0.0f, 1.6f, -0.36f}, {0.06f, 0.035f}},
            {{0.0f, 1.575f, -0.44f}, {0.052f, 0.026f}},
            {{0.0f, 1.535f, -0.52f}, {0.042f, 0.02f}},
            {{0.0f, 1.5f, -0.59f}, {0.032f, 0.016f}},
            {{0.0f, 1.49f, -0.615f}, {0.012f, 0.008f}}},
           glm::vec3(0, 1, 0), 12);
    for (float side : {-1.0f, 1.0f}) {
        // Teeth down from the upper jaw and up from the lower.
        for (int i = 0; i < 4; ++i) {
            const float z = -0.46f - 0.045f * static_cast<float>(i);
            const float upperBottom = 1.592f + 0.12f * (z + 0.46f);
            s.spike({side * 0.03f, upperBottom + 0.01f, z}, {side * 0.03f, upperBottom - 0.022f, z - 0.004f}, 0.006f);
            const float lowerTop = 1.595f + 0.5f * (z + 0.44f);
            s.spike({side * 0.026f, lowerTop - 0.01f, z}, {side * 0.026f, lowerTop + 0.016f, z + 0.004f}, 0.005f);
        }
        s.sphere({side * 0.062f, 1.69f, -0.42f}, 0.016f);
        // Brow ridge over each eye.
        s.tube({{{side * 0.035f, 1.72f, -0.37f}, {0.012f, 0.01f}},
                {{side * 0.065f, 1.71f, -0.41f}, {0.014f, 0.011f}},
                {{side * 0.06f, 1.7f, -0.45f}, {0.006f, 0.005f}}},
               glm::vec3(0, 1, 0), 8, 3);
        // Horns sweeping back from the crown.
        s.tube({{{side * 0.04f, 1.69f, -0.35f}, {0.022f, 0.022f}},
                {{side * 0.065f, 1.74f, -0.29f}, {0.018f, 0.018f}},
                {{side * 0.085f, 1.78f, -0.21f}, {0.012f, 0.012f}},
                {{side * 0.09f, 1.8f, -0.13f}, {0.005f, 0.005f}},
                {{side * 0.088f, 1.805f, -0.1f}, {0.0f, 0.0f}}},
               glm::vec3(0, 1, 0), 10);
        // Nostrils as small bumps on the snout.
        s.sphere({side * 0.022f, 1.64f, -0.635f}, 0.009f);
    }
    // A crest of spines down the back of the neck.
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        const glm::vec3 base(0.0f, 1.58f - 0.5f * t, -0.25f + 0.14f * t * t + 0.02f);
        s.spike(base, base + glm::vec3(0.0f, 0.025f, 0.05f), 0.014f, 4);
    }
}

void addLegs(DragonSculptor& s)
{
    for (float side : {-1.0f, 1.0f}) {
        // Front legs: shoulder, elbow, wrist, then the paw flat on the plinth.
        s.tube({{{side * 0.13f, 0.98f, -0.16f}, {0.08f, 0.08f}},
                {{side * 0.17f, 0.8f, -0.2f}, {0.055f, 0.055f}},
                {{side * 0.175f, 0.6f, -0.27f}, {0.04f, 0.04f}},
                {{side * 0.175f, 0.5f, -0.3f}, {0.042f, 0.04f}}},
               glm::vec3(0, 0, 1), 12);
        s.tube({{{side * 0.175f, plinthTop + 0.03f, -0.25f}, {0.05f, 0.03f}},
                {{side * 0.178f, plinthTop + 0.025f, -0.33f}, {0.052f, 0.024f}},
                {{side * 0.18f, plinthTop + 0.02f, -0.37f}, {0.025f, 0.012f}}},
               glm::vec3(0, 1, 0), 10);
        for (int claw = -1; claw <= 1; ++claw) {
            const glm::vec3 base(side * 0.178f + 0.025f * static_cast<float>(claw), plinthTop + 0.018f, -0.36f);
            s.spike(base, base + glm::vec3(0.008f * static_cast<float>(claw), -0.016f, -0.045f), 0.008f);
        }
        // Hind legs: a heavy haunch, the shin folded under it, the foot forward on the plinth.
        s.tube({{{side * 0.17f, 0.75f, 0.43f}, {0.02f, 0.03f}},
                {{side * 0.18f, 0.76f, 0.37f}, {0.07f, 0.11f}},
                {{side * 0.19f, 0.72f, 0.25f}, {0.09f, 0.15f}},
                {{side * 0.19f, 0.65f, 0.12f}, {0.065f, 0.1f}},
                {{side * 0.2f, 0.6f, 0.06f}, {0.02f, 0.03f}}},
               glm::vec3(0, 1, 0), 14);
        s.tube({{{side * 0.21f, 0.66f, 0.16f}, {0.05f, 0.05f}},
                {{side * 0.215f, 0.56f, 0.1f}, {0.042f, 0.042f}},
                {{side * 0.22f, plinthTop + 0.04f, 0.06f}, {0.04f, 0.04f}}},
               glm::vec3(0, 0, 1), 10);
        s.tube({{{side * 0.22f, plinthTop + 0.03f, 0.1f}, {0.05f, 0.03f}},
                {{side * 0.222f, plinthTop + 0.025f, 0.0f}, {0.052f, 0.024f}},
                {{side * 0.225f, plinthTop + 0.02f, -0.05f}, {0.025f, 0.012f}}},
               glm::vec3(0, 1, 0), 10);
        for (int claw = -1; claw <= 1; ++claw) {
            const glm::vec3 base(side * 0.222f + 0.025f * static_cast<float>(claw), plinthTop + 0.018f, -0.04f);
            s.spike(base, base + glm::vec3(0.008f * static_cast<float>(claw), -0.016f, -0.045f), 0.008f);
        }
    }
}

void addTail(DragonSculptor& s)
{
    const Sections tail = {
        {{0.0f, 0.7f, 0.36f}, {0.11f, 0.1f}},   {{0.0f, 0.62f, 0.52f}, {0.09f, 0.08f}},
        {{0.06f, 0.535f, 0.63f}, {0.072f, 0.062f}}, {{0.2f, 0.5f, 0.67f}, {0.058f, 0.048f}},
        {{0.36f, 0.495f, 0.59f}, {0.047f, 0.04f}}, {{0.45f, 0.49f, 0.43f}, {0.037f, 0.032f}},
        {{0.47f, 0.485f, 0.25f}, {0.027f, 0.024f}}, {{0.44f, 0.48f, 0.09f}, {0.017f, 0.015f}},
        {{0.4f, 0.478f, -0.01f}, {0.006f, 0.006f}},
    };
    s.tube(tail, glm::vec3(0, 1, 0), 14, 5);
    // A spade at the tail's tip.
    const glm::mat4 flat = glm::translate(glm::mat4(1.0f), glm::vec3(0.395f, 0.478f, -0.03f)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(-15.0f), glm::vec3(0, 0, 1));
    s.membrane(flat, {{0.0f, 0.05f}, {-0.035f, -0.0f}, {-0.012f, -0.01f}, {0.0f, -0.03f}, {0.012f, -0.01f},
                      {0.035f, 0.0f}});
    // Spines along the ridge of the back and the root of the tail.
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const glm::vec3 base(0.0f, 1.05f - 0.42f * t, -0.06f + 0.62f * t);
        s.spike(base, base + glm::vec3(0.0f, 0.045f - 0.015f * t, 0.035f), 0.018f - 0.006f * t, 4);
    }
}

// A folded wing: the arm rises from the shoulder to the wrist above the back, the membrane falls back from it.
void addWing(DragonSculptor& s, float side)
{
    const glm::vec3 shoulder(side * 0.17f, 1.0f, -0.08f);
    const glm::vec3 back(0, 0, 1);
    const glm::vec3 up = glm::normalize(glm::vec3(side * 0.28f, 1.0f, 0.0f));
    const glm::vec3 normal = glm::cross(back, up);
    glm::mat4 plane(1.0f);
    plane[0] = glm::vec4(back, 0);
    plane[1] = glm::vec4(up, 0);
    plane[2] = glm::vec4(normal, 0);
    plane[3] = glm::vec4(shoulder, 1);
    const auto inPlane = [&](const glm::vec2& p) { return glm::vec3(plane * glm::vec4(p, 0.0f, 1.0f)); };

    const glm::vec2 wrist(0.16f, 0.33f);
    const std::vector<glm::vec2> tips = {{0.56f, -0.02f}, {0.46f, -0.17f}, {0.3f, -0.27f}};
    s.membrane(plane, {{0.0f, 0.0f}, {0.05f, 0.2f}, wrist, {0.33f, 0.22f}, tips[0], {0.44f, -0.05f}, tips[1],
                       {0.34f, -0.16f}, tips[2], {0.14f, -0.14f}});
    // The arm and the fingers, as bones standing out of the membrane.
    s.tube({{inPlane({0.0f, 0.0f}), {0.035f, 0.035f}},
            {inPlane({0.05f, 0.2f}), {0.025f, 0.025f}},
            {inPlane(wrist), {0.022f, 0.022f}},
            {inPlane({0.33f, 0.22f}), {0.014f, 0.014f}},
            {inPlane(tips[0]), {0.005f, 0.005f}}},
           normal, 8);
    for (size_t i = 1; i < tips.size(); ++i)
        s.tube({{inPlane(wrist), {0.016f, 0.016f}}, {inPlane((wrist + tips[i]) * 0.5f), {0.011f, 0.011f}},
                {inPlane(tips[i]), {0.004f, 0.004f}}},
               normal, 6, 2);
    s.spike(inPlane(wrist), inPlane(wrist + glm::vec2(-0.02f, 0.07f)), 0.014f);
}

} // namespace

MeshBuilder buildDragonStatue()
{
    MeshBuilder mesh;
    DragonSculptor sculptor(mesh);
    addPlinth(sculptor);
    const size_t dragonStart = mesh.vertices.size();
    addTorso(sculptor);
    addNeckAndHead(sculptor);
    addLegs(sculptor);
    addTail(sculptor);
    addWing(sculptor, -1.0f);
    addWing(sculptor, 1.0f);
    mesh.transform(glm::rotate(glm::mat4(1.0f), glm::radians(turnDegrees), glm::vec3(0, 1, 0)), dragonStart);
    return mesh;
}
