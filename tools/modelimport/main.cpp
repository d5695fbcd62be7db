// model-import: converts an OBJ, glTF 2.0 or other common model file into the .model format of the level.
#include "ModelImporter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <string>

namespace {

void usage()
{
    fprintf(stderr,
            "usage: model-import <input> <output.model> --material <name> [--scale <factor>] [--placement <model>]\n"
            "  --material   the material name the level gives this model (for example wall, floo, gold)\n"
            "  --scale      uniform scale applied before writing (default 1)\n"
            "  --placement  undo the level's fixed correction for one of its models, so that a model authored\n"
            "               Y up, in metres, around where the level places it shows upright there:\n"
            "               wall, pillar (origin at the top of its corner), floor, ceiling, torch_holder,\n"
            "               torch, portcullis, gold, dragon\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        usage();
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    ImportOptions options;
    float scale = 1.0f;
    glm::mat4 correction(1.0f);
    for (int i = 3; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--material") == 0 && hasValue) {
            options.materialName = argv[++i];
        } else if (std::strcmp(argv[i], "--scale") == 0 && hasValue) {
            scale = std::strtof(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--placement") == 0 && hasValue) {
            const std::optional<glm::mat4> found = ModelImporter::placementCorrection(argv[++i]);
            if (!found) {
                usage();
                return 2;
            }
            correction = *found;
        } else {
            usage();
            return 2;
        }
    }
    if (options.materialName.empty() || !(scale > 0.0f)) {
        usage();
        return 2;
    }
    options.transform = glm::inverse(correction) * glm::scale(glm::mat4(1.0f), glm::vec3(scale));

    std::string error;
    const std::optional<ModelFile> model = ModelImporter::import(input, options, error);
    if (!model) {
        fprintf(stderr, "model-import: %s\n", error.c_str());
        return 1;
    }
    if (!writeModel(*model, output)) {
        fprintf(stderr, "model-import: cannot write %s\n", output.c_str());
        return 1;
    }
    const ModelFileMesh& mesh = model->meshes.front();
    printf("%s: %zu vertices, %zu triangles, material \"%s\"\n", output.c_str(), mesh.vertices.size(),
           mesh.indices.size() / 3, options.materialName.c_str());
    return 0;
}
