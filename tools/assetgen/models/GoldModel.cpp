// The treasure: an uneven heap of gold strewn thick with coins, more spilled and stacked on the floor, and ingots.
// The coins that make up the heap's surface are painted in its image; modelled coins stand only where the eye
// meets them one by one: on the heap's slopes, where they break its outline, and spilled on the floor.
#include "base/SeededRandom.h"
#include "models/Extrusion.h"
#include "models/Lathe.h"
#include "models/LevelModels.h"
#include "models/SurfaceGrid.h"
#include "textures/GoldImageLayout.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = static_cast<float>(M_PI);
constexpr float heapRadius = 0.52f;
constexpr float heapHeight = 0.3f;
constexpr float coinRadius = goldCoinRadius;
constexpr float coinThickness = 0.005f;
constexpr int coinsOnHeap = 100;
constexpr int coinsOnFloor = 90;
constexpr int coinSides = 6;
constexpr int heapSegments = 36;
constexpr int heapRings = 12;

// The heap's edge is not round: its radius wanders with the direction.
float edgeRadius(float angle)
{
    return heapRadius * (1.0f + 0.1f * std::sin(3.0f * angle + 0.7f) + 0.06f * std::sin(5.0f * angle + 2.1f));
}

// Height over the floor at a fraction s of the way from the middle to the edge, with a few lumps.
float heapHeightAt(float s, float angle)
{
    const float profile = std::pow(std::max(0.0f, std::cos(std::min(s, 1.0f) * pi * 0.5f)), 1.2f);
    const float lumps = 1.0f + s * (0.12f * std::sin(7.0f * angle + 5.0f * s) + 0.1f * std::sin(4.0f * angle + 1.3f));
    return heapHeight * profile * lumps;
}

// The heap's surface over a floor point; zero beyond its edge.
float heapHeightOver(float x, float z)
{
    const float angle = std::atan2(-z, x);
    return heapHeightAt(std::sqrt(x * x + z * z) / edgeRadius(angle), angle);
}

glm::vec3 heapPoint(float s, float angle)
{
    const float r = s * edgeRadius(angle);
    // Turning from +X towards -Z, as the lathes do, so the outside is the outward side of the net.
    return glm::vec3(r * std::cos(angle), s >= 1.0f ? 0.0f : heapHeightAt(s, angle), -r * std::sin(angle));
}

glm::vec3 heapNormalOver(float x, float z)
{
    const float d = 0.003f;
    const float dx = (heapHeightOver(x + d, z) - heapHeightOver(x - d, z)) / (2.0f * d);
    const float dz = (heapHeightOver(x, z + d) - heapHeightOver(x, z - d)) / (2.0f * d);
    return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

// The coin field of the image laid over the heap from above; the underside, seen from below, is mirrored so that
// its uv frame stays unmirrored.
glm::vec2 coinFieldUv(const glm::vec3& point, float facing)
{
    const float scale = goldCoinFieldWidth / goldCoinFieldMetres;
    return glm::vec2(0.5f * goldCoinFieldWidth + point.x * scale, 0.5f * goldCoinFieldWidth + facing * point.z * scale);
}

// The heap's lumpy top and its flat underside, meeting at the edge ring.
void addHeap(MeshBuilder& mesh)
{
    SurfaceGrid top(heapSegments + 1, heapRings + 1);
    SurfaceGrid bottom(heapSegments + 1, 2);
    top.closedAround = bottom.closedAround = true;
    for (int column = 0; column <= heapSegments; ++column) {
        const float u = static_cast<float>(column) / static_cast<float>(heapSegments);
        const float angle = 2.0f * pi * u;
        for (int row = 0; row <= heapRings; ++row) {
            const float s = static_cast<float>(row) / static_cast<float>(heapRings);
            top.point(column, row) = heapPoint(s, angle);
            top.uv(column, row) = coinFieldUv(top.point(column, row), 1.0f);
        }
        bottom.point(column, 0) = heapPoint(1.0f, angle);
        bottom.point(column, 1) = glm::vec3(0.0f);
        bottom.uv(column, 0) = coinFieldUv(bottom.point(column, 0), -1.0f);
        bottom.uv(column, 1) = coinFieldUv(bottom.point(column, 1), -1.0f);
    }
    addSurfaceGrid(mesh, top);
    addSurfaceGrid(mesh, bottom);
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

glm::vec3 tilted(const glm::vec3& normal, SeededRandom& random, float maxDegrees)
{
    const float tilt = glm::radians(random.uniform(0.0f, maxDegrees));
    const float towards = random.uniform(0.0f, 2.0f * pi);
    const glm::vec3 helper = std::fabs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 a = glm::normalize(glm::cross(normal, helper));
    const glm::vec3 b = glm::cross(normal, a);
    const glm::vec3 lean = a * std::cos(towards) + b * std::sin(towards);
    return glm::normalize(normal * std::cos(tilt) + lean * std::sin(tilt));
}

// The height of a coin's centre whose lowest rim point touches the floor.
float restingLift(const glm::vec3& normal)
{
    const float lean = std::sqrt(std::max(0.0f, 1.0f - normal.y * normal.y));
    return coinThickness * 0.5f * normal.y + coinRadius * lean;
}

// A few pixels across where it is seen, a coin needs no more than six sides; each shows its own small patch of
// the image's plain gold.
void addCoin(MeshBuilder& mesh, const glm::vec3& centre, const glm::vec3& normal, float spin, SeededRandom& random)
{
    const float half = coinThickness * 0.5f;
    const std::vector<LathePoint> profile = {
        {0.0f, half}, {coinRadius, half, true}, {coinRadius, -half, true}, {0.0f, -half},
    };
    LatheUv uv;
    const float patch = 0.08f;
    uv.origin = glm::vec2(random.uniform(goldCoinFieldWidth + 0.02f, 0.98f - patch), random.uniform(0.02f, 0.9f));
    uv.around = glm::vec2(patch, 0.0f);
    uv.along = glm::vec2(0.0f, patch);
    addLathe(mesh, profile, coinSides, uv, glm::translate(glm::mat4(1.0f), centre) * frameOn(normal, spin));
}

void addIngot(MeshBuilder& mesh, const glm::vec3& restingPoint, const glm::vec3& normal, float spin,
              SeededRandom& random)
{
    const std::vector<glm::vec2> section = {{-0.045f, 0.0f}, {0.045f, 0.0f}, {0.034f, 0.035f}, {-0.034f, 0.035f}};
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), restingPoint) * frameOn(normal, spin);
    const glm::vec2 uvCentre(random.uniform(goldCoinFieldWidth + 0.09f, 0.9f), random.uniform(0.15f, 0.85f));
    addExtrusion(mesh, placement, section, 0.16f, 0.6f, uvCentre);
}

void addCoinsOnHeap(MeshBuilder& mesh, SeededRandom& random)
{
    for (int i = 0; i < coinsOnHeap; ++i) {
        const float angle = random.uniform(0.0f, 2.0f * pi);
        const float r = edgeRadius(angle) * 0.98f * std::sqrt(random.uniform(0.0f, 1.0f));
        const float x = r * std::cos(angle);
        const float z = -r * std::sin(angle);
        const glm::vec3 normal = tilted(heapNormalOver(x, z), random, 30.0f);
        // Some coins half buried, some lying on others.
        glm::vec3 centre = glm::vec3(x, heapHeightOver(x, z), z) + normal * random.uniform(-0.003f, 0.006f);
        centre.y = std::max(centre.y, restingLift(normal));
        addCoin(mesh, centre, normal, random.uniform(0.0f, 2.0f * pi), random);
    }
}

void addCoinsOnFloor(MeshBuilder& mesh, SeededRandom& random)
{
    for (int i = 0; i < coinsOnFloor; ++i) {
        const float angle = random.uniform(0.0f, 2.0f * pi);
        // Thick at the heap's foot, thinning out further away.
        const float spread = random.uniform(0.0f, 1.0f);
        const float r = edgeRadius(angle) * (0.92f + 0.9f * spread * spread);
        const glm::vec3 normal = tilted(glm::vec3(0, 1, 0), random, 5.0f);
        const glm::vec3 centre(r * std::cos(angle), restingLift(normal), -r * std::sin(angle));
        addCoin(mesh, centre, normal, random.uniform(0.0f, 2.0f * pi), random);
    }
    // A few neat stacks, each coin a little off the one below.
    const float stackAngles[] = {0.4f, 2.5f, 4.3f};
    int height = 5;
    for (float angle : stackAngles) {
        const float r = edgeRadius(angle) + 0.16f;
        glm::vec3 centre(r * std::cos(angle), coinThickness * 0.5f, -r * std::sin(angle));
        for (int k = 0; k < height; ++k) {
            addCoin(mesh, centre, glm::vec3(0, 1, 0), random.uniform(0.0f, 2.0f * pi), random);
            centre += glm::vec3(random.uniform(-0.002f, 0.002f), coinThickness, random.uniform(-0.002f, 0.002f));
        }
        height += 2;
    }
}

void addIngots(MeshBuilder& mesh, SeededRandom& random)
{
    // Two lying on the heap's slope.
    for (const float s : {0.45f, 0.65f}) {
        const float angle = random.uniform(0.0f, 2.0f * pi);
        const float r = s * edgeRadius(angle);
        const float x = r * std::cos(angle);
        const float z = -r * std::sin(angle);
        addIngot(mesh, glm::vec3(x, heapHeightOver(x, z) - 0.008f, z), heapNormalOver(x, z),
                 random.uniform(0.0f, pi), random);
    }
    // Three on the floor at its foot, one of them with another laid across it.
    for (int i = 0; i < 3; ++i) {
        const float angle = 2.0f * pi * static_cast<float>(i) / 3.0f + random.uniform(-0.4f, 0.4f);
        const float r = edgeRadius(angle) + 0.13f;
        const glm::vec3 point(r * std::cos(angle), 0.0f, -r * std::sin(angle));
        const float spin = angle + random.uniform(-0.5f, 0.5f);
        addIngot(mesh, point, glm::vec3(0, 1, 0), spin, random);
        if (i == 0)
            addIngot(mesh, point + glm::vec3(0, 0.035f, 0), glm::vec3(0, 1, 0), spin + pi * 0.5f, random);
    }
}

} // namespace

MeshBuilder buildGold()
{
    MeshBuilder mesh;
    SeededRandom random(0x601dC01u);
    addHeap(mesh);
    addCoinsOnHeap(mesh, random);
    addCoinsOnFloor(mesh, random);
    // The ingots draw from their own sequence, so they stay put when the number of coins is changed.
    SeededRandom ingotRandom(0x1A907u);
    addIngots(mesh, ingotRandom);
    return mesh;
}
