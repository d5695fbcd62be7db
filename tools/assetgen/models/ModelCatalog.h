// The nine model files of the level with their contents as stored: each placement correction already undone.
#pragma once

#include "models/MeshBuilder.h"

#include <string>
#include <vector>

struct GeneratedModel {
    std::string fileName;
    std::string meshName;
    std::string materialName;
    MeshBuilder mesh;
    // The most triangles the model may have: every frame draws each of its copies seven times, once per shadow
    // face and once lit, and the walls, floors and pillars have a copy on nearly every tile.
    size_t triangleBudget;
};

std::vector<GeneratedModel> buildLevelModels();
