// The walk over the entries a level's script left, turning each into the description's data.
#pragma once

#include "level/LevelDescription.h"
#include "level/LuaFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace level {

// It reads the fields through LuaFields, which is no part of what it offers.
class EntryWalk : private LuaFields {
public:
    EntryWalk(lua_State* state, std::string file, LevelDescription& description, std::vector<std::string>& errors);

    // The entries table is on the top of the stack.
    void walk();

private:
    // A tile's wall sides that the file asks for or takes away, before the pieces are derived.
    struct WallChoice {
        Piece piece;
        bool wanted;
    };

    struct PendingTile {
        TileEntry entry;
        std::vector<WallChoice> walls;
        bool fromMap = false;
        bool fromEntry = false;
    };

    // The most entries of a kind a level may hold, and how a line names them.
    struct KindLimit {
        const char* kind;
        size_t most;
        const char* what;
    };
    static const KindLimit kindLimits[6];

    // Counts the entry against its kind's limit: false, with one line the first time, past it.
    bool roomFor(const std::string& kind, int line);
    void readEntry(const std::string& kind, int value, int line);

    void readLevel(int value, int line);
    void readMaterial(int value, int line);
    void readModel(int value, int line);
    void readPieces(int value, int line);
    void readMap(int value, int line);
    void readTile(int value, int line);
    void readProp(int value, int line);
    void readTorch(int value, int line);
    void readFireball(int value, int line);
    void readMessage(int value, int line);
    void readStart(int value, int line);
    void readRoute(int value, int line);
    void readGlitter(int value, int line);
    // Derives the pieces of the tiles that do not list their own and puts the tiles in row-major order.
    void settleTiles();

    LevelDescription& description;
    std::array<size_t, std::size(kindLimits)> kindCounts = {};
    bool nameGiven = false;
    int mapLine = 0;
    std::vector<PendingTile> pending;
    // The tiles of the map by their cell, each the index of its pending tile.
    std::map<std::pair<int32_t, int32_t>, size_t> mapTiles;
};

} // namespace level
