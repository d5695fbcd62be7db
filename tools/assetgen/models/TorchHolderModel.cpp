// The torch holder: a wall plate with two curved iron arms that end in collars around the torch.
#include "models/Box.h"
#include "models/Lathe.h"
#include "models/LevelModels.h"
#include "models/SweptTube.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

// The iron image covers half a metre.
constexpr float ironMetres = 0.5f;

// The rotation that stands +Y along `direction`.
glm::mat4 standAlong(const glm::vec3& direction)
{
    const glm::vec3 up(0, 1, 0);
    // Rounding can push the dot product of unit vectors slightly past 1, where acos gives NaN.
    const float angle = std::acos(glm::clamp(glm::dot(up, direction), -1.0f, 1.0f));
    const glm::vec3 axis = glm::cross(up, direction);
    if (glm::length(axis) < 1e-6f)
        return glm::mat4(1.0f);
    return glm::rotate(glm::mat4(1.0f), angle, glm::normalize(axis));
}

void addCollar(MeshBuilder& mesh, const glm::vec3& centre, const glm::vec3& direction)
{
    // Wider than the stick, whose radius is at most 0.0175 up to a height of 0.2, so the collar
    // does not cut into the wood.
    const float inner = 0.021f;
    const float outer = 0.03f;
    const float half = 0.014f;
    // The profile is a rectangle that returns to its first point, which gives the ring an inner
    // wall as well as an outer one.
    const std::vector<LathePoint> ring = {
        {inner, half, true}, {outer, half, true}, {outer, -half, true}, {inner, -half, true}, {inner, half, true},
    };
    LatheUv uv;
    uv.origin = glm::vec2(0.2f, 0.4f);
    // One turn covers as many images as the circumference holds: 2 * pi * 0.03 / 0.5 is about
    // 0.38, which keeps the iron at its real scale.
    uv.around = glm::vec2(2.0f * static_cast<float>(M_PI) * outer / ironMetres, 0.0f);
    uv.along = glm::vec2(0.0f, 0.08f);
    addLathe(mesh, ring, 16, uv, glm::translate(glm::mat4(1.0f), centre) * standAlong(direction));
}

void addArm(MeshBuilder& mesh, const std::vector<TubeSection>& control, float uCentre)
{
    SweptTube arm;
    arm.sections = smoothSections(control, 6);
    arm.sides = 8;
    // The arms leave the wall almost along -X, so +Z is nearly perpendicular to their first
    // direction and gives the frame a definite start.
    arm.up = glm::vec3(0, 0, 1);
    // Each arm gets its own strip of the image: a uCentre of 0.3 covers u from 0.24 to 0.36, and
    // 0.6 covers 0.54 to 0.66.
    arm.uv = uvWindow(glm::vec2(uCentre, 0.5f), glm::vec2(0.12f, 0.8f));
    addSweptTube(mesh, arm);
}

void addRivet(MeshBuilder& mesh, const glm::vec3& centre)
{
    // Runs from the tip out to the rim and back to the axis along the base, so the dome is closed.
    const std::vector<LathePoint> dome = {
        {0.0f, 0.006f}, {0.005f, 0.0045f}, {0.008f, 0.0f, true}, {0.0f, 0.0f},
    };
    LatheUv uv;
    uv.origin = glm::vec2(0.8f, 0.8f);
    uv.around = glm::vec2(0.1f, 0.0f);
    uv.along = glm::vec2(0.0f, 0.05f);
    // The dome's axis points out of the wall, towards -X.
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), centre) * standAlong(glm::vec3(-1, 0, 0));
    addLathe(mesh, dome, 8, uv, place);
}

} // namespace

MeshBuilder buildTorchHolder()
{
    const TorchMount mount = torchMount();
    // Perpendicular to the torch and to Z. For an upright torch it is +X, towards the wall.
    const glm::vec3 across = glm::normalize(glm::cross(mount.direction, glm::vec3(0, 0, 1)));
    const glm::vec3 upperCollar = mount.torchBase + mount.direction * 0.16f;
    const glm::vec3 lowerCollar = mount.torchBase + mount.direction * 0.045f;
    // The side of each collar that faces the wall, where its arm meets it.
    const glm::vec3 upperGrip = upperCollar + across * 0.027f;
    // 0.027 lies between the collar's inner radius of 0.021 and its outer 0.03, so the arm ends in
    // the middle of the iron.
    const glm::vec3 lowerGrip = lowerCollar + across * 0.027f;
    const float plateZ = 0.03f;

    MeshBuilder mesh;
    // Half the thickness off the wall puts the front face at x = -0.018, where the rivets sit. The
    // plate spans y from -0.24 to 0.06, which leaves each rivet 0.025 from an end.
    const glm::mat4 plate = glm::translate(glm::mat4(1.0f), glm::vec3(-0.009f, -0.09f, plateZ));
    addBox(mesh, plate, glm::vec3(0.018f, 0.3f, 0.1f), ironMetres);
    for (float y : {0.035f, -0.215f})
        addRivet(mesh, glm::vec3(-0.018f, y, plateZ));

    // The path starts at x = -0.012, behind the plate's front face, so the arm's first cap is
    // hidden in the plate.
    addArm(mesh,
           {{glm::vec3(-0.012f, -0.03f, plateZ), glm::vec2(0.012f)},
            {glm::vec3(-0.11f, -0.032f, 0.035f), glm::vec2(0.011f)},
            {glm::vec3(-0.22f, -0.042f, 0.044f), glm::vec2(0.010f)},
            {upperGrip, glm::vec2(0.009f)}},
           0.3f);
    addArm(mesh,
           {{glm::vec3(-0.012f, -0.2f, plateZ), glm::vec2(0.011f)},
            {glm::vec3(-0.1f, -0.195f, 0.035f), glm::vec2(0.010f)},
            {glm::vec3(-0.19f, -0.175f, 0.044f), glm::vec2(0.009f)},
            {lowerGrip, glm::vec2(0.008f)}},
           0.6f);
    addCollar(mesh, upperCollar, mount.direction);
    addCollar(mesh, lowerCollar, mount.direction);
    return mesh;
}
