// Converts a model from the common formats (OBJ, glTF 2.0 and the others the import library reads) into a .model file.
#pragma once

#include "ModelWriter.h"

#include <glm/mat4x4.hpp>
#include <optional>
#include <string>

struct ImportOptions {
    std::string materialName;
    // Applied to every vertex after the import: undoes the fixed correction with which the level places the model.
    glm::mat4 transform = glm::mat4(1.0f);
};

class ModelImporter {
public:
    // All meshes of the scene, in their node placement, merged into one mesh of one material.
    // Returns nothing and sets error when the file cannot be read or holds no triangles.
    static std::optional<ModelFile> import(const std::string& path, const ImportOptions& options, std::string& error);

    // The fixed correction with which the level brings one of its models (wall, pillar, floor, ceiling, torch_holder,
    // torch, portcullis, gold, dragon) into a tile; nothing for another name.
    static std::optional<glm::mat4> placementCorrection(const std::string& model);
};
