// The unit quad that every billboard effect shows, covering one atlas cell at the texture's origin.
#pragma once

#include <memory>

struct Mesh;
struct Texture;

// Corners at +-0.5 in x and y; the texture coordinates span `cell` from (0, 0). Needs the GL context.
std::unique_ptr<Mesh> createBillboardQuad(float cell);
// An effect's teardown on the GPU: its quad, then its picture, the reverse of their loading.
void releaseBillboard(Mesh& quad, Texture& texture);
