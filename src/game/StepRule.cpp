// The step rule: the walls, gates and props of both cells of an edge, and rock where no tile is.
#include "game/StepRule.h"

namespace game {

namespace {

// Two neighbours share one edge but each names it from its own side, so the edge that cell (2, 3)
// calls sidePlusX is sideMinusX to cell (3, 3).
Tile::Side opposite(Tile::Side side)
{
    switch (side) {
    case Tile::sidePlusX: return Tile::sideMinusX;
    case Tile::sideMinusX: return Tile::sidePlusX;
    case Tile::sidePlusZ: return Tile::sideMinusZ;
    default: return Tile::sidePlusZ;
    }
}

// The side a wall piece stands on, as a bit of Tile::walls; 0 for the floor and the ceiling.
uint8_t wallOf(level::Piece piece)
{
    switch (piece) {
    case level::Piece::wallPlusX: return Tile::sidePlusX;
    case level::Piece::wallMinusX: return Tile::sideMinusX;
    case level::Piece::wallPlusZ: return Tile::sidePlusZ;
    case level::Piece::wallMinusZ: return Tile::sideMinusZ;
    default: return 0;
    }
}

}

// Tiles go in before props, because a prop can only mark a cell that is already in the map. A cell
// that stays out of the map counts as rock.
StepRule::StepRule(const level::LevelDescription& level)
{
    for (const level::TileEntry& tile : level.tiles) {
        // A second tile on a cell is a mistake of the level; the first one stands, as the check counts it.
        const auto [entry, added] = cells.emplace(std::make_pair(tile.cell.column, tile.cell.row), Sides());
        if (!added)
            continue;
        // Floor and ceiling pieces add 0, so a tile without walls still has its entry, with no
        // bits set, and is not taken for rock.
        for (const level::Piece piece : tile.pieces)
            entry->second.walls |= wallOf(piece);
    }
    for (const level::PropEntry& prop : level.props) {
        const auto found = cells.find({prop.cell.column, prop.cell.row});
        // A prop off the tiles is dropped; giving it an entry would turn rock into a cell that can
        // be walked on.
        if (found == cells.end())
            continue;
        // Several props may share a cell: their gate bits add up, and once one fills the cell a
        // later prop cannot clear it.
        found->second.gates |= gateOf(prop.blocks);
        found->second.filled = found->second.filled || prop.blocks == level::Blocks::tile;
    }
}

StepRule::Stop StepRule::step(const level::Cell& from, Tile::Side side) const
{
    return between(sidesAt(from), sidesAt(beyond(from, side)), side);
}

bool StepRule::hasTile(const level::Cell& cell) const
{
    return sidesAt(cell) != nullptr;
}

// Copies the bits of both tiles into local Sides, so that the live dungeon and the level's
// description get their answer from the same function, between.
StepRule::Stop StepRule::step(Tile* firstTile, const level::Cell& from, Tile::Side side)
{
    const level::Cell to = beyond(from, side);
    const Tile* fromTile = findTile(firstTile, from.column, from.row);
    const Tile* toTile = findTile(firstTile, to.column, to.row);
    Sides fromSides;
    Sides toSides;
    if (fromTile != nullptr)
        fromSides = {fromTile->walls, fromTile->gates, fromTile->filled};
    if (toTile != nullptr)
        toSides = {toTile->walls, toTile->gates, toTile->filled};
    return between(fromTile != nullptr ? &fromSides : nullptr, toTile != nullptr ? &toSides : nullptr, side);
}

// For a step toward sidePlusX, a wall counts if it is sidePlusX in from or sideMinusX in to, so a
// level need put it on one tile only. With a wall on from and no tile ahead the answer is Wall,
// not Rock.
StepRule::Stop StepRule::between(const Sides* from, const Sides* to, Tile::Side side)
{
    const Tile::Side back = opposite(side);
    if ((from != nullptr && (from->walls & side) != 0) || (to != nullptr && (to->walls & back) != 0))
        return Wall;
    // Past this point to is not null, so the lines below read it unchecked; from may still be
    // null.
    if (to == nullptr)
        return Rock;
    if ((from != nullptr && (from->gates & side) != 0) || (to->gates & back) != 0)
        return Gate;
    // Only the cell ahead is asked whether it is filled, so a prop filling the cell underfoot does
    // not stop a step out of it.
    return to->filled ? Filled : Open;
}

// The pointer leads into this rule's own map, so it must not outlive the rule.
const StepRule::Sides* StepRule::sidesAt(const level::Cell& cell) const
{
    const auto found = cells.find({cell.column, cell.row});
    return found == cells.end() ? nullptr : &found->second;
}

// Expects a step along one axis: a column step wins over any row step, and (0, 0) gives
// sideMinusZ. A step of (-1, 0) gives sideMinusX.
Tile::Side StepRule::sideToward(int32_t columnStep, int32_t rowStep)
{
    if (columnStep != 0)
        return columnStep > 0 ? Tile::sidePlusX : Tile::sideMinusX;
    return rowStep > 0 ? Tile::sidePlusZ : Tile::sideMinusZ;
}

level::Cell StepRule::beyond(const level::Cell& cell, Tile::Side side)
{
    switch (side) {
    case Tile::sidePlusX: return {cell.column + 1, cell.row};
    case Tile::sideMinusX: return {cell.column - 1, cell.row};
    case Tile::sidePlusZ: return {cell.column, cell.row + 1};
    default: return {cell.column, cell.row - 1};
    }
}

// A prop that fills its whole tile gives 0 here, which is why the constructor records that
// separately.
uint8_t StepRule::gateOf(level::Blocks blocks)
{
    switch (blocks) {
    case level::Blocks::sidePlusX: return Tile::sidePlusX;
    case level::Blocks::sideMinusX: return Tile::sideMinusX;
    case level::Blocks::sidePlusZ: return Tile::sidePlusZ;
    case level::Blocks::sideMinusZ: return Tile::sideMinusZ;
    default: return 0;
    }
}

}
