// The torch: a tapering wooden stick and a head of wound cloth, turned about its long axis.
#include "LevelPlacement.h"
#include "models/Lathe.h"
#include "models/LevelModels.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

constexpr float torchLength = 0.45f;
// The cloth begins where the torch image changes from wood to cloth, 0.7 of the way along.
constexpr float headStart = 0.7f * torchLength;

std::vector<LathePoint> torchProfile()
{
    std::vector<LathePoint> profile = {{0.0f, torchLength}, {0.018f, torchLength - 0.003f},
                                       {0.03f, torchLength - 0.012f}};
    // Five turns of cloth, each a little bulge.
    const int turns = 5;
    const int pointsPerTurn = 4;
    const float top = torchLength - 0.02f;
    for (int i = 0; i <= turns * pointsPerTurn; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(turns * pointsPerTurn);
        const float bulge = 0.004f * std::fabs(std::sin(t * static_cast<float>(M_PI) * turns));
        profile.push_back({0.031f + bulge, top - t * (top - headStart - 0.005f)});
    }
    profile.push_back({0.024f, headStart});
    profile.push_back({0.02f, headStart - 0.004f});
    profile.push_back({0.0175f, 0.2f});
    profile.push_back({0.0155f, 0.05f});
    profile.push_back({0.0135f, 0.004f});
    profile.push_back({0.011f, 0.0f, true});
    profile.push_back({0.0f, 0.0f});
    return profile;
}

} // namespace

TorchMount torchMount()
{
    // The level stands the torch 0.3 m in front of the holder's wall, 0.2 m lower and 0.05 m aside.
    TorchMount mount;
    mount.torchBase = glm::vec3(-0.3f, -0.2f, 0.05f);
    mount.direction = glm::normalize(glm::vec3(levelPlacement::torchCorrection() * glm::vec4(1, 0, 0, 0)));
    return mount;
}

MeshBuilder buildTorch()
{
    // u along the stick from its foot to the head, v once around it, as the wood-and-cloth image is laid out.
    LatheUv uv;
    uv.origin = glm::vec2(1.0f, 0.0f);
    uv.around = glm::vec2(0.0f, 1.0f);
    uv.along = glm::vec2(-1.0f, 0.0f);
    uv.alongByHeight = true;

    // Turned about +Y, then leant the way the level leans it.
    const glm::vec3 direction = torchMount().direction;
    const glm::vec3 up(0, 1, 0);
    const float lean = std::acos(glm::dot(up, direction));
    const glm::mat4 leanMatrix = glm::rotate(glm::mat4(1.0f), lean, glm::normalize(glm::cross(up, direction)));
    MeshBuilder mesh;
    addLathe(mesh, torchProfile(), 14, uv, leanMatrix);
    return mesh;
}
