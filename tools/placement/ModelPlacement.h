// Where the level puts each of its nine models: the file it reads, the fixed correction it applies to the stored
// vertices, and the tile and point of one instance, so that tools can say where a model will stand in metres.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

struct ModelPlacement {
    std::string name;     // as given on the command line: wall, pillar, floor, ...
    std::string file;     // under assets/model/
    glm::mat4 correction; // stored vertices to metres, Y up, around the point below
    glm::vec3 point;      // where the model's origin stands, relative to the tile's centre on the floor
    // The tile of the one instance that is described; none for the models that every tile has.
    std::optional<glm::ivec2> tile;
    std::string note;     // what replacing this model changes besides its shape, if anything

    // Stored vertices to the level's world coordinates, for the described instance (on tile (0, 0) when every
    // tile has the model).
    glm::mat4 levelMatrix() const;
    // One line: the size in metres and where in the level a box of stored-space corners lands.
    std::string describe(const glm::vec3& storedLow, const glm::vec3& storedHigh) const;

    static std::optional<ModelPlacement> find(const std::string& name);
    // The names, comma-separated, for messages and help.
    static std::string names();
};
