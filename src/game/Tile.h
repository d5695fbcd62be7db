// One square cell of the dungeon: views of the shared meshes placed on it, its props, its messages and its links.
#pragma once

#include "assets/Mesh.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

class MessageList;

namespace game {

class Tile {
public:
    static constexpr int32_t maxInstances = 10;
    // Distance between the centres of neighbouring tiles, in world units.
    static constexpr float spacing = 3.0f;
    // The pillars hang upside down from the ceiling, their origin at this height.
    static constexpr float pillarTop = 3.0f;

    // The sides of the cell, as the bits of walls: +X and -X lead to the next and previous column, +Z and -Z to the
    // next and previous row.
    enum Side : uint8_t {
        sidePlusX = 1,
        sideMinusX = 2,
        sidePlusZ = 4,
        sideMinusZ = 8,
    };

    Tile(int32_t column, int32_t row);

    // Floor and ceiling lie at the tile's centre, unscaled and unrotated.
    void addFloor(const Mesh& mesh);
    void addCeiling(const Mesh& mesh);

    // Each appends the wall on the named side and the pillar of one corner of that side.
    void addWallMinusZ(const Mesh& wall, const Mesh& pillar);
    void addWallPlusZ(const Mesh& wall, const Mesh& pillar);
    void addWallPlusX(const Mesh& wall, const Mesh& pillar);
    void addWallMinusX(const Mesh& wall, const Mesh& pillar);

    // Appends a new copy of mesh placed by local relative to the tile's centre.
    void addProp(const Mesh& mesh, glm::mat4 local);
    void addMessageList(MessageList* list);

    int32_t column;
    int32_t row;
    int32_t instanceCount = 0;
    // The sides that have a wall, whichever order they were added in.
    uint8_t walls = 0;
    // The sides closed by a gate, such as the portcullis, as the bits of walls.
    uint8_t gates = 0;
    // A prop fills the whole cell, so nobody can stand on it.
    bool filled = false;
    glm::mat4 modelScale;
    glm::mat4 modelOrientation;
    glm::mat4 pillarFlip;
    std::vector<MessageList*> messageLists;
    std::vector<std::unique_ptr<Mesh>> props;
    Tile* next = nullptr;
    Tile* nextRow = nullptr;
    std::array<Mesh, maxInstances> instances;

private:
    void addInstance(const Mesh& mesh, const glm::mat4& modelMatrix);
    // The translation to a point given relative to the tile's centre on the floor.
    glm::mat4 at(float x, float y, float z) const;
};

// The cell lookup through the links: down the rows along nextRow, then along the row along next.
// Returns null when no tile lies at (column, row) or a needed link is missing.
Tile* findTile(Tile* first, int32_t column, int32_t row);

}
