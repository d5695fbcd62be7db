// One draw of a geometry as a plain value: which geometry, with which texture, where. Copies are views of the same
// geometry, which its one owner keeps alive; that is how tile instances, glyphs and controls are made.
#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

struct Material;
struct MeshGeometry;
struct ModelData;
struct Texture;

struct Mesh {
    // Not owned; null draws nothing.
    const MeshGeometry* geometry = nullptr;
    Texture* material = nullptr;
    glm::mat4 modelMatrix = glm::mat4(1.0f);
    glm::mat4 uvMatrix = glm::mat4(1.0f);
};

// The last material of the list whose name matches slot 0 of the model's first mesh record; null when none does or
// the record has no slot.
Texture* findModelMaterial(const std::vector<Material*>& materials, const ModelData& model);
