// The in-memory copy of one .model file: fixed-width little-endian fields, read as they lie, names from the caller.
#pragma once

#include "assets/ModelVertex.h"
#include "assets/ResourceName.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

using Block12 = std::array<uint8_t, 12>;

struct MaterialSlot {
    ResourceName name;        // slot 0 carries the caller's material name; on disk only its length is stored
    uint32_t nameReference = 0;
    Block12 extra = {};
};

struct AuxRecord {
    std::array<uint8_t, 52> bytes = {};
};

struct MeshRecord {
    ResourceName name;
    Block12 block1 = {};
    Block12 block2 = {};
    Block12 block3 = {};
    Block12 block4 = {};
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    uint32_t word3 = 0;
    uint32_t word4 = 0;
    int32_t vertexCount = 0;
    std::vector<ModelVertex> vertices;
    int32_t indexCount = 0;
    std::vector<uint32_t> indices;
    int32_t slotCount = 0;
    std::vector<MaterialSlot> slots;
    Block12 block5 = {};
    uint32_t word5 = 0;
    Block12 block6 = {};
    Block12 block7 = {};
    int32_t auxCount = 0;
    std::vector<AuxRecord> aux;
    Block12 block8 = {};
    uint8_t flagByte = 0;

    // The largest index when it names no vertex: drawing the record would read past its vertices.
    std::optional<uint32_t> indexBeyondVertices() const;
};

struct ModelData {
    int32_t header0 = 0;
    int32_t header1 = 0;
    int32_t meshCount = 0;
    std::vector<MeshRecord> meshes;

    // Reads the whole file structure and closes the file on every path; false for a short or malformed file.
    bool read(ResourceName meshName, ResourceName materialName, FILE* file);
    // Frees every array that read allocated, also after a failed read; the names stay the caller's.
    void release();
};
