// The treasure: a low mound of gold strewn with a few hundred coins, more spilled on the floor, and some ingots.
#include "models/Extrusion.h"
#include "models/Lathe.h"
#include "models/LevelModels.h"
#include "models/ScatterRandom.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = static_cast<float>(M_PI);
constexpr float moundRadius = 0.55f;
constexpr float moundHeight = 0.28f;
constexpr float coinRadius = 0.02f;
constexpr float coinThickness = 0.005f;
constexpr int coinsOnMound = 330;
constexpr int coinsOnFloor = 70;

float moundHeightAt(float r)
{
    const float s = std::min(r / moundRadius, 1.0f);
    return moundHeight * std::pow(std::max(0.0f, std::cos(s * pi * 0.5f)), 1.4f);
}

glm::vec3 moundNormalAt(float r, float angle)
{
    const float dr = 0.002f;
    const float slope = (moundHeightAt(r + dr) - moundHeightAt(std::max(r - dr, 0.0f))) / (r + dr - std::max(r - dr, 0.0f));
    const glm::vec3 outward(std::cos(angle), 0.0f, std::sin(angle));
    return glm::normalize(glm::vec3(0, 1, 0) - outward * slope);
}

// The height of a coin's centre whose lowest rim point touches the floor.
float restingLift(const glm::vec3& normal)
{
    const float lean = std::sqrt(std::max(0.0f, 1.0f - normal.y * normal.y));
    return coinThickness * 0.5f * normal.y + coinRadius * lean;
}

// A rotation whose +Y is `normal`, turned by `spin` about it.
glm::mat4 frameOn(const glm::vec3& normal, float spin)
{
    const glm::vec3 helper = std::fabs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 x = glm::normalize(glm::cross(normal, helper));
    const glm::vec3 z = glm::cross(x, normal);
    glm::mat4 frame(1.0f);
    frame[0] = glm::vec4(x, 0);
    frame[1] = glm::vec4(normal, 0);
    frame[2] = glm::vec4(z, 0);
    return frame * glm::rotate(glm::mat4(1.0f), spin, glm::vec3(0, 1, 0));
}

glm::vec3 tilted(const glm::vec3& normal, ScatterRandom& random, float maxDegrees)
{
    const float tilt = glm::radians(random.uniform(0.0f, maxDegrees));
    const float towards = random.uniform(0.0f, 2.0f * pi);
    const glm::vec3 helper = std::fabs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 a = glm::normalize(glm::cross(normal, helper));
    const glm::vec3 b = glm::cross(normal, a);
    const glm::vec3 lean = a * std::cos(towards) + b * std::sin(towards);
    return glm::normalize(normal * std::cos(tilt) + lean * std::sin(tilt));
}

void addMound(MeshBuilder& mesh)
{
    std::vector<LathePoint> profile;
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        const float r = moundRadius * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({r, moundHeightAt(r)});
    }
    profile.back().crease = true;
    profile.push_back({0.0f, 0.0f});
    addLathe(mesh, profile, 28, LatheUv());
}

// Each coin shows its own small patch of the gold image.
void addCoin(MeshBuilder& mesh, const glm::mat4& placement, ScatterRandom& random)
{
    const float half = coinThickness * 0.5f;
    const std::vector<LathePoint> profile = {
        {0.0f, half}, {coinRadius * 0.82f, half, true}, {coinRadius, half * 0.4f, true}, {coinRadius, -half, true},
        {0.0f, -half},
    };
    LatheUv uv;
    const float patch = 0.1f;
    uv.origin = glm::vec2(random.uniform(0.02f, 0.88f), random.uniform(0.02f, 0.88f));
    uv.around = glm::vec2(patch, 0.0f);
    uv.along = glm::vec2(0.0f, patch);
    addLathe(mesh, profile, 8, uv, placement);
}

void addIngot(MeshBuilder& mesh, const glm::vec3& restingPoint, const glm::vec3& normal, float spin,
              ScatterRandom& random)
{
    const std::vector<glm::vec2> section = {{-0.045f, 0.0f}, {0.045f, 0.0f}, {0.034f, 0.035f}, {-0.034f, 0.035f}};
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), restingPoint) * frameOn(normal, spin);
    const glm::vec2 uvCentre(random.uniform(0.3f, 0.7f), random.uniform(0.3f, 0.7f));
    addExtrusion(mesh, placement, section, 0.16f, 0.6f, uvCentre);
}

} // namespace

MeshBuilder buildGold()
{
    MeshBuilder mesh;
    ScatterRandom random(0x601dC01u);
    addMound(mesh);

    for (int i = 0; i < coinsOnMound; ++i) {
        const float r = moundRadius * 0.97f * std::sqrt(random.uniform(0.0f, 1.0f));
        const float angle = random.uniform(0.0f, 2.0f * pi);
        const glm::vec3 normal = tilted(moundNormalAt(r, angle), random, 28.0f);
        const glm::vec3 surface(r * std::cos(angle), moundHeightAt(r), r * std::sin(angle));
        // Sunk a little, so a tilted coin never floats above the heap, but never through the floor.
        glm::vec3 centre = surface + normal * (coinThickness * 0.5f - 0.004f);
        centre.y = std::max(centre.y, restingLift(normal));
        addCoin(mesh, glm::translate(glm::mat4(1.0f), centre) * frameOn(normal, random.uniform(0.0f, 2.0f * pi)),
                random);
    }
    for (int i = 0; i < coinsOnFloor; ++i) {
        const float r = moundRadius * random.uniform(0.95f, 1.6f);
        const float angle = random.uniform(0.0f, 2.0f * pi);
        const glm::vec3 normal = tilted(glm::vec3(0, 1, 0), random, 6.0f);
        const glm::vec3 centre(r * std::cos(angle), restingLift(normal), r * std::sin(angle));
        addCoin(mesh, glm::translate(glm::mat4(1.0f), centre) * frameOn(normal, random.uniform(0.0f, 2.0f * pi)),
                random);
    }

    // Two ingots on the heap's slope, three on the floor at its foot.
    for (const float r : {0.2f, 0.3f}) {
        const float angle = random.uniform(0.0f, 2.0f * pi);
        const glm::vec3 point(r * std::cos(angle), moundHeightAt(r) - 0.006f, r * std::sin(angle));
        addIngot(mesh, point, moundNormalAt(r, angle), random.uniform(0.0f, pi), random);
    }
    for (int i = 0; i < 3; ++i) {
        const float angle = 2.0f * pi * static_cast<float>(i) / 3.0f + random.uniform(-0.4f, 0.4f);
        const float r = moundRadius + 0.12f;
        addIngot(mesh, glm::vec3(r * std::cos(angle), 0.0f, r * std::sin(angle)), glm::vec3(0, 1, 0),
                 angle + random.uniform(-0.5f, 0.5f), random);
    }
    return mesh;
}
