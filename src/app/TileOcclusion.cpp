// The walls crossed by a straight line on the tile grid, and the corners of the shortest open path round them.
#include "app/TileOcclusion.h"

#include "game/Tile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The side of a cell that faces its neighbour one column or one row on, and the neighbour's side that faces back.
struct Edge {
    int32_t dColumn;
    int32_t dRow;
    uint8_t side;
    uint8_t facing;
};

const Edge edges[] = {
    {1, 0, game::Tile::sidePlusX, game::Tile::sideMinusX},
    {-1, 0, game::Tile::sideMinusX, game::Tile::sidePlusX},
    {0, 1, game::Tile::sidePlusZ, game::Tile::sideMinusZ},
    {0, -1, game::Tile::sideMinusZ, game::Tile::sidePlusZ},
};

// Grid coordinates in which a cell spans one unit and its centre lies on a half.
float gridOf(float world)
{
    return world / game::Tile::spacing + 0.5f;
}

} // namespace

TileOcclusion::TileOcclusion(const std::vector<std::unique_ptr<game::Tile>>& tiles)
{
    if (tiles.empty())
        return;
    int32_t lastColumn = tiles.front()->column;
    int32_t lastRow = tiles.front()->row;
    firstColumn = lastColumn;
    firstRow = lastRow;
    for (const auto& tile : tiles) {
        firstColumn = std::min(firstColumn, tile->column);
        firstRow = std::min(firstRow, tile->row);
        lastColumn = std::max(lastColumn, tile->column);
        lastRow = std::max(lastRow, tile->row);
    }
    // A ring of rock round the tiles, so that a line or a path leaving them meets stone, not the grid's end.
    firstColumn -= 1;
    firstRow -= 1;
    columns = lastColumn - firstColumn + 2;
    rows = lastRow - firstRow + 2;
    cells.assign(static_cast<size_t>(columns * rows), Cell());
    for (const auto& tile : tiles) {
        Cell& cell = cells[static_cast<size_t>(cellIndex(tile->column, tile->row))];
        cell.open = true;
        cell.walls = tile->walls;
        cell.gates = tile->gates;
    }
    parent.assign(cells.size(), -1);
    queue.assign(cells.size(), 0);
}

int TileOcclusion::cellIndex(int32_t column, int32_t row) const
{
    const int32_t x = column - firstColumn;
    const int32_t z = row - firstRow;
    if (x < 0 || z < 0 || x >= columns || z >= rows)
        return -1;
    return z * columns + x;
}

int TileOcclusion::cellOf(const glm::vec3& point) const
{
    const float u = std::floor(gridOf(point.x));
    const float v = std::floor(gridOf(point.z));
    if (!(std::fabs(u) < 1e6f && std::fabs(v) < 1e6f))
        return -1;
    return cellIndex(static_cast<int32_t>(u), static_cast<int32_t>(v));
}

glm::vec3 TileOcclusion::centreOf(int cell) const
{
    const float column = static_cast<float>(firstColumn + cell % columns);
    const float row = static_cast<float>(firstRow + cell / columns);
    return glm::vec3(column * game::Tile::spacing, 0.0f, row * game::Tile::spacing);
}

float TileOcclusion::edgeWalls(int from, int to) const
{
    const Cell& a = cells[static_cast<size_t>(from)];
    const Cell& b = cells[static_cast<size_t>(to)];
    if (!a.open || !b.open)
        return 1.0f;
    for (const Edge& edge : edges) {
        if (to - from != edge.dRow * columns + edge.dColumn)
            continue;
        if (((a.walls & edge.side) | (b.walls & edge.facing)) != 0)
            return 1.0f;
        if (((a.gates & edge.side) | (b.gates & edge.facing)) != 0)
            return gateWalls;
        return 0.0f;
    }
    return 1.0f;
}

float TileOcclusion::onLine(const glm::vec3& from, const glm::vec3& to) const
{
    if (cells.empty())
        return 0.0f;
    int cell = cellOf(from);
    const int last = cellOf(to);
    // Beyond the level is stone: every grid line the line crosses counts.
    if (cell < 0 || last < 0) {
        const float crossed = std::fabs(std::floor(gridOf(to.x)) - std::floor(gridOf(from.x))) +
                              std::fabs(std::floor(gridOf(to.z)) - std::floor(gridOf(from.z)));
        return std::isfinite(crossed) ? crossed : 0.0f;
    }
    // Cell by cell along the line, crossing whichever grid line comes first; each crossing may meet stone.
    const float u0 = gridOf(from.x);
    const float v0 = gridOf(from.z);
    const float du = gridOf(to.x) - u0;
    const float dv = gridOf(to.z) - v0;
    const int stepColumn = du > 0.0f ? 1 : -1;
    const int stepRow = dv > 0.0f ? 1 : -1;
    const float reachU = du != 0.0f ? std::fabs(1.0f / du) : INFINITY;
    const float reachV = dv != 0.0f ? std::fabs(1.0f / dv) : INFINITY;
    float nextU = du != 0.0f ? ((du > 0.0f ? std::floor(u0) + 1.0f : std::floor(u0)) - u0) / du : INFINITY;
    float nextV = dv != 0.0f ? ((dv > 0.0f ? std::floor(v0) + 1.0f : std::floor(v0)) - v0) / dv : INFINITY;
    float walls = 0.0f;
    while (cell != last) {
        const bool alongU = nextU <= nextV;
        if ((alongU ? nextU : nextV) > 1.0f)
            break;
        const int next = alongU ? cell + stepColumn : cell + stepRow * columns;
        if (alongU)
            nextU += reachU;
        else
            nextV += reachV;
        const int column = next % columns;
        if (next < 0 || next >= static_cast<int>(cells.size()) || (alongU && std::abs(column - cell % columns) != 1))
            return walls + 1.0f;
        walls += edgeWalls(cell, next);
        cell = next;
    }
    return walls;
}

bool TileOcclusion::searchPath(int fromCell, int toCell) const
{
    std::fill(parent.begin(), parent.end(), -1);
    size_t head = 0;
    size_t tail = 0;
    queue[tail++] = fromCell;
    parent[static_cast<size_t>(fromCell)] = fromCell;
    while (head < tail) {
        const int cell = queue[head++];
        if (cell == toCell)
            return true;
        for (const Edge& edge : edges) {
            const int column = cell % columns + edge.dColumn;
            const int row = cell / columns + edge.dRow;
            if (column < 0 || row < 0 || column >= columns || row >= rows)
                continue;
            const int next = row * columns + column;
            if (parent[static_cast<size_t>(next)] >= 0 || edgeWalls(cell, next) >= 1.0f)
                continue;
            parent[static_cast<size_t>(next)] = cell;
            queue[tail++] = next;
        }
    }
    return false;
}

float TileOcclusion::between(const glm::vec3& listener, const glm::vec3& source) const
{
    const float straight = onLine(listener, source);
    const int ear = cellOf(listener);
    const int origin = cellOf(source);
    if (straight == 0.0f || ear < 0 || origin < 0 || !cells[static_cast<size_t>(ear)].open ||
        !cells[static_cast<size_t>(origin)].open || !searchPath(origin, ear))
        return straight;
    // From the ear back along the path towards the source, as far as the eye could see past no wall; each time
    // the path must bend out of that sight is a corner the sound came round. The path's gates each count too.
    float path = 0.0f;
    glm::vec3 from = listener;
    int at = ear;
    while (at != origin) {
        int seen = at;
        for (int cell = parent[static_cast<size_t>(at)];; cell = parent[static_cast<size_t>(cell)]) {
            const glm::vec3 target = cell == origin ? source : centreOf(cell);
            if (onLine(from, target) >= 1.0f)
                break;
            seen = cell;
            if (cell == origin)
                break;
        }
        if (seen == at) {
            seen = parent[static_cast<size_t>(at)];
            path += cornerWalls;
        } else if (seen != origin) {
            path += cornerWalls;
        }
        for (int cell = at; cell != seen; cell = parent[static_cast<size_t>(cell)])
            if (edgeWalls(cell, parent[static_cast<size_t>(cell)]) > 0.0f)
                path += gateWalls;
        from = centreOf(seen);
        at = seen;
        if (path >= straight)
            break;
    }
    return std::min(straight, path);
}

int TileOcclusion::openAround(const glm::vec3& point, int steps) const
{
    const int centre = cellOf(point);
    if (centre < 0 || !cells[static_cast<size_t>(centre)].open)
        return 0;
    int open = 0;
    const int column = centre % columns;
    const int row = centre / columns;
    for (int z = std::max(0, row - steps); z <= std::min(rows - 1, row + steps); ++z)
        for (int x = std::max(0, column - steps); x <= std::min(columns - 1, column + steps); ++x)
            open += cells[static_cast<size_t>(z * columns + x)].open ? 1 : 0;
    return open;
}
