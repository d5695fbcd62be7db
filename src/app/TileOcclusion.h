// The stone between a sound and the ear, counted on the level's tile grid: walls, closed gates and rock crossed.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace game {
class Tile;
}

class TileOcclusion {
public:
    // A wall, or a cell of rock crossed, counts one; a gate of bars lets most of a sound through.
    static constexpr float gateWalls = 0.3f;
    // A sound that reaches the ear round a corner of an open path is muffled as by half a wall.
    static constexpr float cornerWalls = 0.5f;

    // No grid: nothing stands between any two points.
    TileOcclusion() = default;
    explicit TileOcclusion(const std::vector<std::unique_ptr<game::Tile>>& tiles);

    // How many walls a sound at source passes to reach the ear at listener: those on the straight line, or, when
    // fewer, the corners and gates of the shortest open path between their tiles. Allocates nothing.
    float between(const glm::vec3& listener, const glm::vec3& source) const;
    // The walls on the straight line in the floor's plane.
    float onLine(const glm::vec3& from, const glm::vec3& to) const;
    // The open tiles within the given number of steps of the point's tile, for the size of the room heard.
    int openAround(const glm::vec3& point, int steps) const;

private:
    // A cell's sides closed by walls and by gates, as the tiles' side bits; a cell without a tile is rock.
    struct Cell {
        bool open = false;
        uint8_t walls = 0;
        uint8_t gates = 0;
    };

    int cellIndex(int32_t column, int32_t row) const;
    // The cell a point lies in, or -1 outside the grid.
    int cellOf(const glm::vec3& point) const;
    // What the edge from one cell to its neighbour costs a sound: 0 open, the gate's share, or 1 for stone.
    float edgeWalls(int from, int to) const;
    // Fills the breadth-first search's parents from the source's cell; false when no open path reaches the ear.
    bool searchPath(int fromCell, int toCell) const;
    glm::vec3 centreOf(int cell) const;

    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<Cell> cells;
    // The search's working space, sized once.
    mutable std::vector<int> parent;
    mutable std::vector<int> queue;
};
