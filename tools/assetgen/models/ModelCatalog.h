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
};

std::vector<GeneratedModel> buildLevelModels();
