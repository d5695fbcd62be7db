// The corner column: a square shaft between a wider capital and base, turned as a four-sided lathe.
#include "models/Lathe.h"
#include "models/LevelModels.h"

#include <cmath>

namespace {

// A square of half-width w has its corners at w * sqrt(2) from the axis.
float cornerRadius(float halfWidth)
{
    return halfWidth * std::sqrt(2.0f);
}

} // namespace

MeshBuilder buildPillar()
{
    const float shaft = cornerRadius(0.18f);
    const float band = cornerRadius(0.22f);
    const std::vector<LathePoint> profile = {
        {0.0f, 0.0f, true},     {band, 0.0f, true},     {band, -0.16f, true}, {shaft, -0.16f, true},
        {shaft, -2.84f, true},  {band, -2.84f, true},   {band, -3.0f, true},  {0.0f, -3.0f, true},
    };
    // u runs once around the four faces, v down the whole height, as the brick image is laid out.
    LatheUv uv;
    uv.alongByHeight = true;
    MeshBuilder mesh;
    addLathe(mesh, profile, 4, uv, glm::mat4(1.0f), true, static_cast<float>(M_PI) * 0.25f);
    return mesh;
}
