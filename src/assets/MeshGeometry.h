// One indexed triangle list on the GPU, owning its vertex buffer, vertex array and index buffer.
#pragma once

#include "assets/BoundingBox.h"
#include "platform/GlHandle.h"

#include <cstdint>
#include <memory>

struct ModelData;
struct QuadVertex;

// Move-only: one owner keeps it, and every Mesh that draws it only names it, so it must outlive them all.
struct MeshGeometry {
    GlBuffer vertexBuffer;
    GlVertexArray vertexArray;
    GlBuffer indexBuffer;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    // Around the vertices before any model matrix; quads leave it unknown.
    BoundingBox bounds;
};

// A quad of four vertices and six 32-bit indices.
std::unique_ptr<MeshGeometry> createQuadGeometry(const QuadVertex* vertices, const uint32_t* indices);

// The first mesh record of the model. Null when the model holds no mesh record, or when an index of the record names
// no vertex.
std::unique_ptr<MeshGeometry> createModelGeometry(const ModelData& model);
