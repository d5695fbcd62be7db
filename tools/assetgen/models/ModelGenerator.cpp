// Writes the nine model files of the level, one single-material mesh each.
#include "models/ModelGenerator.h"

#include "ModelWriter.h"
#include "models/ModelCatalog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

// Builds the level's models, wraps each as a one-mesh file and writes it, returning true only if
// each write succeeded.
bool generateModels(const std::string& assetDirectory)
{
    const std::string folder = assetDirectory + "/model";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool written = true;
    for (GeneratedModel& model : buildLevelModels()) {
        ModelFile file;
        // The vertex and index lists are moved out, so the model's mesh must not be used
        // afterwards.
        file.meshes.push_back(singleMaterialMesh(model.meshName, std::move(model.mesh.vertices),
                                                 std::move(model.mesh.indices), model.materialName));
        const std::string path = folder + "/" + model.fileName;
        if (!writeModel(file, path)) {
            fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            // The loop goes on, so one failed file does not keep the others from being written.
            written = false;
        }
    }
    return written;
}
