// What a billboard effect shows: the unit quad over one atlas cell and the effect's picture, owned together.
#pragma once

#include "assets/MeshGeometry.h"
#include "assets/ResourceName.h"
#include "assets/Texture.h"

#include <memory>

struct BillboardPicture {
    // Both null for an effect that is only simulated, which needs nothing on the GPU.
    std::unique_ptr<MeshGeometry> quad;
    std::unique_ptr<Texture> texture;
};

// Corners at +-0.5 in x and y; the texture coordinates span `cell` from (0, 0). Needs the GL context.
std::unique_ptr<MeshGeometry> createBillboardQuad(float cell);

// Loads the PNG at `path` into a texture called `name`, then builds the quad over a cell of side `cell`. Needs the GL
// context; an unreadable image ends the process with status 1.
BillboardPicture loadBillboardPicture(const char* path, ResourceName name, float cell);
