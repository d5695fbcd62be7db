// Writes .model files: the exact field sequence that ModelData::read takes, little-endian, no padding.
#pragma once

#include "assets/ModelData.h"
#include "assets/ModelVertex.h"

#include <optional>
#include <string>
#include <vector>

// One material slot as stored: the name's length only, a reference value and twelve unused bytes.
struct StoredSlot {
    int32_t nameLength = 0;
    uint32_t nameReference = 0;
    Block12 extra = {};
};

// One mesh block of a file, with the name that the file stores (and the reader drops).
struct ModelFileMesh {
    std::string storedName;
    Block12 block1 = {};
    Block12 block2 = {};
    Block12 block3 = {};
    Block12 block4 = {};
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    uint32_t word3 = 0;
    uint32_t word4 = 0;
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<StoredSlot> slots;
    Block12 block5 = {};
    uint32_t word5 = 0;
    Block12 block6 = {};
    Block12 block7 = {};
    // The stored count; records are written only when it is above 0, and then aux.size() of them.
    int32_t auxCount = 0;
    std::vector<AuxRecord> aux;
    Block12 block8 = {};
    uint8_t flagByte = 0;
};

struct ModelFile {
    int32_t header0 = 0;
    int32_t header1 = 0;
    // The stored mesh count; meshes.size() unless set.
    std::optional<int32_t> meshCount;
    std::vector<ModelFileMesh> meshes;
};

// A mesh of one material: its slot stores the material name's length.
ModelFileMesh singleMaterialMesh(const std::string& name, std::vector<ModelVertex> vertices,
                                 std::vector<uint32_t> indices, const std::string& materialName);

std::vector<uint8_t> encodeModel(const ModelFile& model);
// Writes the file; false when it cannot be written.
bool writeModel(const ModelFile& model, const std::string& path);
// Writes the file beside path under a passing name and renames it into place, so that a file already at path stays
// whole until the new one is; false, with errno set, when it cannot be written.
bool replaceModel(const ModelFile& model, const std::string& path);
