// The dragon statue: a seated stone dragon, head raised with open jaws, wings folded, tail curled on its plinth.
#include "base/SeededRandom.h"
#include "models/Box.h"
#include "models/Extrusion.h"
#include "models/Lathe.h"
#include "models/LevelModels.h"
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
// The plinth's widest slab just fits the image.
constexpr float plinthMetres = 1.6f;
// The dragon looks along -Z, turned this far towards -X, between the two places from which the walk sees it.
constexpr float turnDegrees = 40.0f;

using Sections = std::vector<TubeSection>;

// Builds the parts with their own patches of the stone image, the same patches on every run.
class DragonSculptor {
public:
    explicit DragonSculptor(MeshBuilder& builder) : mesh(builder), random(0xD2A60Du) {}

    UvRect patch(float width, float height, float metresPerImage = stoneMetres)
    {
        const glm::vec2 size = glm::min(glm::vec2(width, height) / metresPerImage, glm::vec2(0.98f));
        const glm::vec2 centre(random.uniform(size.x * 0.5f + 0.01f, 0.99f - size.x * 0.5f),
                               random.uniform(size.y * 0.5f + 0.01f, 0.99f - size.y * 0.5f));
        return uvWindow(centre, size);
    }

    // Returns the smoothed sections, for what is set along the tube afterwards.
    Sections tube(const Sections& control, const glm::vec3& up, int sides = 12, int steps = 3)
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
        return t.sections;
    }

    // Spines on the upper side of a tube, from section `first` to `last` every `every` sections, leaning
    // along the path (backwards = -1 leans them against its direction).
    void spines(const Sections& path, const glm::vec3& up, float backwards, int first, int last, int every,
                float height)
    {
        for (int i = first; i <= last && i + 1 < static_cast<int>(path.size()); i += every) {
            const TubeSection& section = path[static_cast<size_t>(i)];
            const glm::vec3 forward =
                glm::normalize(path[static_cast<size_t>(i + 1)].centre - path[static_cast<size_t>(i - 1)].centre);
            const glm::vec3 top = glm::normalize(up - forward * glm::dot(up, forward));
            const glm::vec3 base = section.centre + top * (section.radius.y * 0.9f);
            const glm::vec3 lean = glm::normalize(top + forward * (0.8f * backwards));
            spike(base, base + lean * height, height * 0.4f, 4);
        }
    }

    // A cone from `base` to `tip`: teeth, claws and spines.
    void spike(const glm::vec3& base, const glm::vec3& tip, float radius, int sides = 4)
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
        const int steps = 4;
        for (int i = 0; i <= steps; ++i) {
            const float a = pi * static_cast<float>(i) / static_cast<float>(steps);
            profile.push_back({radius * std::sin(a), radius * std::cos(a)});
        }
        const UvRect window = patch(2.0f * pi * radius, pi * radius);
        LatheUv uv;
        uv.origin = window.min;
        uv.around = glm::vec2(window.size().x, 0.0f);
        uv.along = glm::vec2(0.0f, window.size().y);
        addLathe(mesh, profile, 6, uv, glm::translate(glm::mat4(1.0f), centre));
    }

    void slab(const glm::vec3& centre, const glm::vec3& size)
    {
        const float side = std::max(size.x, size.z);
        addBox(mesh, glm::translate(glm::mat4(1.0f), centre), size, plinthMetres, patch(side, side, plinthMetres).centre());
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
    SeededRandom random;
};

void addPlinth(DragonSculptor& s)
{
    s.slab(glm::vec3(0.0f, 0.04f, 0.0f), glm::vec3(1.56f, 0.08f, 1.56f));
    s.slab(glm::vec3(0.0f, 0.23f, 0.0f), glm::vec3(1.38f, 0.3f, 1.38f));
    s.slab(glm::vec3(0.0f, 0.415f, 0.0f), glm::vec3(1.48f, 0.07f, 1.48f));
}

void addTorso(DragonSculptor& s)
{
    const Sections torso = s.tube({{{0.0f, 0.7f, 0.46f}, {0.08f, 0.07f}},
                                   {{0.0f, 0.74f, 0.38f}, {0.2f, 0.18f}},
                                   {{0.0f, 0.8f, 0.2f}, {0.27f, 0.25f}},
                                   {{0.0f, 0.88f, 0.02f}, {0.26f, 0.25f}},
                                   {{0.0f, 0.98f, -0.12f}, {0.22f, 0.22f}},
                                   {{0.0f, 1.08f, -0.21f}, {0.15f, 0.15f}},
                                   {{0.0f, 1.13f, -0.25f}, {0.05f, 0.05f}}},
                                  glm::vec3(0, 1, 0), 12);
    s.spines(torso, glm::vec3(0, 1, 0), -1.0f, 3, 15, 3, 0.05f);
    // The belly, ribbed, under the chest.
    s.tube({{{0.0f, 0.61f, 0.28f}, {0.03f, 0.02f}},
            {{0.0f, 0.6f, 0.22f}, {0.12f, 0.07f}},
            {{0.0f, 0.62f, 0.06f}, {0.19f, 0.12f}},
            {{0.0f, 0.76f, -0.13f}, {0.17f, 0.12f}},
            {{0.0f, 0.92f, -0.25f}, {0.1f, 0.08f}},
            {{0.0f, 0.97f, -0.27f}, {0.03f, 0.02f}}},
           glm::vec3(0, 1, 0), 8, 2);
}

void addNeckAndHead(DragonSculptor& s)
{
    const Sections neck = s.tube({{{0.0f, 1.0f, -0.14f}, {0.17f, 0.17f}},
                                  {{0.0f, 1.16f, -0.25f}, {0.14f, 0.14f}},
                                  {{0.0f, 1.31f, -0.29f}, {0.115f, 0.115f}},
                                  {{0.0f, 1.44f, -0.27f}, {0.1f, 0.1f}},
                                  {{0.0f, 1.53f, -0.3f}, {0.09f, 0.09f}},
                                  {{0.0f, 1.58f, -0.36f}, {0.08f, 0.08f}}},
                                 glm::vec3(0, 0, 1), 10);
    s.spines(neck, glm::vec3(0, 0, 1), -1.0f, 2, 13, 3, 0.04f);
    // Skull and upper jaw in one, the snout pointing forward and a little down.
    s.tube({{{0.0f, 1.6f, -0.3f}, {0.05f, 0.05f}},
            {{0.0f, 1.625f, -0.34f}, {0.105f, 0.09f}},
            {{0.0f, 1.63f, -0.42f}, {0.1f, 0.085f}},
            {{0.0f, 1.6f, -0.51f}, {0.07f, 0.06f}},
            {{0.0f, 1.58f, -0.6f}, {0.058f, 0.048f}},
            {{0.0f, 1.57f, -0.66f}, {0.05f, 0.038f}},
            {{0.0f, 1.567f, -0.69f}, {0.02f, 0.015f}}},
           glm::vec3(0, 1, 0), 12);
    // The lower jaw hangs open from its hinge below the ears.
    s.tube({{{0.0f, 1.56f, -0.34f}, {0.07f, 0.04f}},
            {{0.0f, 1.53f, -0.43f}, {0.06f, 0.03f}},
            {{0.0f, 1.48f, -0.51f}, {0.048f, 0.024f}},
            {{0.0f, 1.43f, -0.58f}, {0.036f, 0.018f}},
            {{0.0f, 1.415f, -0.605f}, {0.014f, 0.009f}}},
           glm::vec3(0, 1, 0), 8, 2);
    for (float side : {-1.0f, 1.0f}) {
        // Teeth down from the upper jaw and up from the lower.
        for (int i = 0; i < 5; ++i) {
            const float z = -0.47f - 0.037f * static_cast<float>(i);
            s.spike({side * 0.04f, 1.548f, z}, {side * 0.04f, 1.505f, z - 0.004f}, 0.0075f, 3);
            if (i < 4) {
                const float lowerTop = 1.56f + 0.74f * (z + 0.43f);
                s.spike({side * 0.03f, lowerTop - 0.012f, z}, {side * 0.03f, lowerTop + 0.025f, z + 0.004f},
                        0.0065f, 3);
            }
        }
        s.sphere({side * 0.075f, 1.66f, -0.43f}, 0.019f);
        // Brow ridge over each eye.
        s.tube({{{side * 0.04f, 1.7f, -0.37f}, {0.016f, 0.013f}},
                {{side * 0.08f, 1.685f, -0.42f}, {0.018f, 0.014f}},
                {{side * 0.075f, 1.67f, -0.47f}, {0.006f, 0.005f}}},
               glm::vec3(0, 1, 0), 5, 2);
        // Horns sweeping back from the crown.
        s.tube({{{side * 0.05f, 1.67f, -0.33f}, {0.03f, 0.03f}},
                {{side * 0.08f, 1.72f, -0.26f}, {0.024f, 0.024f}},
                {{side * 0.1f, 1.77f, -0.18f}, {0.016f, 0.016f}},
                {{side * 0.11f, 1.79f, -0.1f}, {0.007f, 0.007f}},
                {{side * 0.105f, 1.795f, -0.07f}, {0.0f, 0.0f}}},
               glm::vec3(0, 1, 0), 6, 2);
        // Nostrils as small bumps on the snout, and a frill behind each jaw.
        s.sphere({side * 0.025f, 1.6f, -0.67f}, 0.011f);
        s.spike({side * 0.09f, 1.6f, -0.33f}, {side * 0.15f, 1.62f, -0.25f}, 0.02f, 4);
    }
}

void addLegs(DragonSculptor& s)
{
    const auto addFoot = [&](float x, float z) {
        s.tube({{{x, plinthTop + 0.035f, z + 0.04f}, {0.065f, 0.035f}},
                {{x, plinthTop + 0.028f, z - 0.06f}, {0.065f, 0.028f}},
                {{x, plinthTop + 0.02f, z - 0.1f}, {0.03f, 0.014f}}},
               glm::vec3(0, 1, 0), 6, 2);
        for (int claw = -1; claw <= 1; ++claw) {
            const glm::vec3 base(x + 0.03f * static_cast<float>(claw), plinthTop + 0.02f, z - 0.09f);
            s.spike(base, base + glm::vec3(0.01f * static_cast<float>(claw), -0.016f, -0.05f), 0.011f, 3);
        }
    };
    for (float side : {-1.0f, 1.0f}) {
        // Front legs: shoulder, elbow turned out, wrist, then the paw flat on the plinth.
        s.tube({{{side * 0.15f, 1.0f, -0.16f}, {0.1f, 0.1f}},
                {{side * 0.21f, 0.8f, -0.17f}, {0.07f, 0.07f}},
                {{side * 0.2f, 0.58f, -0.27f}, {0.055f, 0.055f}},
                {{side * 0.2f, 0.5f, -0.3f}, {0.055f, 0.055f}}},
               glm::vec3(0, 0, 1), 8);
        addFoot(side * 0.2f, -0.3f);
        // Hind legs: a heavy haunch, the shin folded under it, the foot forward on the plinth.
        s.tube({{{side * 0.2f, 0.78f, 0.45f}, {0.03f, 0.04f}},
                {{side * 0.21f, 0.8f, 0.38f}, {0.09f, 0.14f}},
                {{side * 0.22f, 0.75f, 0.24f}, {0.11f, 0.18f}},
                {{side * 0.22f, 0.67f, 0.1f}, {0.08f, 0.12f}},
                {{side * 0.22f, 0.6f, 0.03f}, {0.03f, 0.04f}}},
               glm::vec3(0, 1, 0), 10);
        s.tube({{{side * 0.25f, 0.66f, 0.16f}, {0.06f, 0.06f}},
                {{side * 0.255f, 0.56f, 0.1f}, {0.05f, 0.05f}},
                {{side * 0.26f, 0.5f, 0.06f}, {0.048f, 0.048f}}},
               glm::vec3(0, 0, 1), 8, 2);
        addFoot(side * 0.26f, 0.06f);
    }
}

void addTail(DragonSculptor& s)
{
    const Sections tail = s.tube({{{0.0f, 0.72f, 0.4f}, {0.13f, 0.12f}},
                                  {{0.0f, 0.63f, 0.55f}, {0.11f, 0.1f}},
                                  {{0.06f, 0.54f, 0.66f}, {0.085f, 0.07f}},
                                  {{0.19f, 0.5f, 0.7f}, {0.065f, 0.05f}},
                                  {{0.33f, 0.495f, 0.62f}, {0.05f, 0.042f}},
                                  {{0.42f, 0.49f, 0.44f}, {0.04f, 0.035f}},
                                  {{0.44f, 0.485f, 0.24f}, {0.03f, 0.026f}},
                                  {{0.41f, 0.48f, 0.07f}, {0.018f, 0.016f}},
                                  {{0.37f, 0.478f, -0.03f}, {0.006f, 0.006f}}},
                                 glm::vec3(0, 1, 0), 8, 3);
    s.spines(tail, glm::vec3(0, 1, 0), 1.0f, 2, 16, 3, 0.035f);
    // A spade at the tail's tip, lying flat on the plinth.
    const glm::mat4 flat = glm::translate(glm::mat4(1.0f), glm::vec3(0.365f, 0.478f, -0.05f)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(-20.0f), glm::vec3(0, 0, 1));
    s.membrane(flat, {{0.0f, 0.06f}, {-0.04f, -0.0f}, {-0.014f, -0.01f}, {0.0f, -0.035f}, {0.014f, -0.01f},
                      {0.04f, 0.0f}});
}

// A folded wing: the arm rises from the shoulder to the wrist above the back, the membrane falls back from it.
void addWing(DragonSculptor& s, float side)
{
    const glm::vec3 shoulder(side * 0.2f, 1.02f, -0.06f);
    const glm::vec3 back(0, 0, 1);
    const glm::vec3 up = glm::normalize(glm::vec3(side * 0.3f, 1.0f, 0.0f));
    const glm::vec3 normal = glm::cross(back, up);
    glm::mat4 plane(1.0f);
    plane[0] = glm::vec4(back, 0);
    plane[1] = glm::vec4(up, 0);
    plane[2] = glm::vec4(normal, 0);
    plane[3] = glm::vec4(shoulder, 1);
    const auto inPlane = [&](const glm::vec2& p) { return glm::vec3(plane * glm::vec4(p, 0.0f, 1.0f)); };

    const glm::vec2 elbow(0.04f, 0.25f);
    const glm::vec2 wrist(0.16f, 0.45f);
    const glm::vec2 knuckle(0.3f, 0.36f);
    const std::vector<glm::vec2> tips = {{0.62f, 0.02f}, {0.52f, -0.16f}, {0.36f, -0.28f}};
    s.membrane(plane, {{0.0f, 0.0f}, elbow, wrist, knuckle, tips[0], {0.5f, -0.02f}, tips[1], {0.4f, -0.14f},
                       tips[2], {0.16f, -0.16f}});
    // The arm and the fingers, as bones standing out of the membrane.
    s.tube({{inPlane({0.0f, 0.0f}), {0.045f, 0.045f}},
            {inPlane(elbow), {0.032f, 0.032f}},
            {inPlane(wrist), {0.026f, 0.026f}},
            {inPlane(knuckle), {0.016f, 0.016f}},
            {inPlane(tips[0]), {0.005f, 0.005f}}},
           normal, 6);
    for (size_t i = 1; i < tips.size(); ++i)
        s.tube({{inPlane(wrist), {0.018f, 0.018f}}, {inPlane((wrist + tips[i]) * 0.5f), {0.012f, 0.012f}},
                {inPlane(tips[i]), {0.004f, 0.004f}}},
               normal, 5, 2);
    // The thumb claw at the wrist, the wing's highest point.
    s.spike(inPlane(wrist), inPlane(wrist + glm::vec2(-0.03f, 0.09f)), 0.018f);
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
