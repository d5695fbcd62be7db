// Writes the seed corpus of the model reader fuzz target: small valid files of every shape the reader knows.
#include "ModelWriter.h"

#include <cstdio>
#include <string>

namespace {

// The vertices differ only in x, so a seed's vertices can be told apart by their position; fields
// not set here keep what ModelVertex starts with.
ModelVertex vertexAt(float x)
{
    ModelVertex v;
    v.position = glm::vec4(x, 1.0f, 0.0f, 1.0f);
    v.uv1 = glm::vec4(0.5f);
    return v;
}

// The mesh is taken by value, so a caller that passes a named mesh keeps its own copy for further
// seeds.
ModelFile oneMesh(ModelFileMesh mesh)
{
    ModelFile file;
    file.meshes.push_back(std::move(mesh));
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];

    ModelFile noMeshes;
    ModelFile negativeCount;
    // The list stays empty beside the negative count, as the fuzz target expects no meshes for a
    // count of 0 or less.
    negativeCount.meshCount = -1;
    ModelFile triangle = oneMesh(singleMaterialMesh("triangle", {vertexAt(0), vertexAt(1), vertexAt(2)}, {0, 1, 2}, "stone"));
    ModelFile empty = oneMesh(singleMaterialMesh("", {}, {}, ""));
    // Clearing the slots gives a mesh with no slot at all, rather than one slot with an empty
    // name.
    empty.meshes[0].slots.clear();
    // All three indices are 0 because the mesh has a single vertex.
    ModelFileMesh withAux = singleMaterialMesh("aux", {vertexAt(3)}, {0, 0, 0}, "wood");
    withAux.slots.push_back(StoredSlot{2, 7, {}});
    withAux.auxCount = 2;
    withAux.aux.resize(2);
    withAux.flagByte = 1;
    ModelFileMesh negativeAux = singleMaterialMesh("n", {}, {}, "m");
    // No records go with the negative count; the fuzz target takes such a count as 0 records.
    negativeAux.auxCount = -4;
    ModelFile twoMeshes;
    twoMeshes.header0 = 3;
    twoMeshes.header1 = 1;
    // Both meshes are copied here, so any change to withAux must come before this line to reach
    // both seeds that use it.
    twoMeshes.meshes = {triangle.meshes[0], withAux};
    const ModelFile auxFile = oneMesh(withAux);
    const ModelFile negativeAuxFile = oneMesh(negativeAux);

    // The table holds addresses, so each model must be a named local that lives until the loop
    // ends.
    const std::pair<const char*, const ModelFile*> seeds[] = {
        {"no_meshes", &noMeshes},       {"negative_mesh_count", &negativeCount}, {"triangle", &triangle},
        {"empty_mesh", &empty},         {"aux_records", &auxFile},               {"negative_aux", &negativeAuxFile},
        {"two_meshes", &twoMeshes},
    };
    for (const auto& [name, model] : seeds) {
        if (!writeModel(*model, directory + "/" + name + ".model")) {
            fprintf(stderr, "cannot write %s/%s.model\n", directory.c_str(), name);
            return 1;
        }
    }
    return 0;
}
