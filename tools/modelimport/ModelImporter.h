// Converts a model from the common formats (OBJ, glTF 2.0 and the others the import library reads) into a .model file.
#pragma once

#include "ModelWriter.h"
#include "ModelPlacement.h"

#include <cstddef>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

struct ImportOptions {
    // Turns the file's up axis to +Y.
    glm::mat3 up = glm::mat3(1.0f);
    // Metres per unit of the file; none: the unit the file declares, or metres when it declares none.
    std::optional<double> metresPerUnit;
    double scale = 1.0;
    // Stand the lowest point on the floor and centre the model where the level puts its origin.
    bool floor = false;
    // The model this one replaces; none keeps the coordinates as they come, in metres, Y up.
    std::optional<ModelPlacement> placement;
};

struct ImportedModel {
    ModelFile file;
    // Bounds of the stored vertices.
    glm::vec3 storedLow{0.0f};
    glm::vec3 storedHigh{0.0f};
    double metresPerUnit = 1.0;
    bool unitFromFile = false;
    size_t rebuiltNormals = 0;
};

class ModelImporter {
public:
    // What one import may build; a model beyond these is refused before its arrays are made.
    static constexpr size_t maxFileBytes = size_t{256} << 20;
    static constexpr size_t maxVertices = 1000000;
    static constexpr size_t maxTriangles = 2000000;

    // All meshes of the scene, each in its node's placement, merged into one mesh of one material slot. Returns
    // nothing and sets error to one line (what is wrong, and what to do) when the file gives no usable model.
    static std::optional<ImportedModel> import(const std::string& path, const ImportOptions& options,
                                               std::string& error);

    // The rotation that turns the named axis (x, y, z, -x, -y, -z) of a file to +Y; none for another name.
    static std::optional<glm::mat3> upRotation(const std::string& axis);
    // Metres per unit for m, cm, mm, in, ft or a positive number of metres; none for anything else.
    static std::optional<double> unitLength(const std::string& unit);
};
