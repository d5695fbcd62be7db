// The rules a walk is played under: whether the level's walls stop the player, and with them the free walk's keys
// and messages.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class Tile;

class WalkRules {
public:
    // Open is the route's walk, where nothing is solid; Walls is the free walk, where the level's tiles stop moves.
    enum Kind : uint8_t {
        Open,
        Walls,
    };

    // How a step or turn carries the eye: Linear at an even speed, as the route and the walks recorded before eased
    // steps move; Eased gathering speed and slowing to a stop, as the free walk moves now.
    enum Motion : uint8_t {
        Linear,
        Eased,
    };

    // What the keys do has been mended since the first walks were recorded; a recorded walk keeps the revision it
    // was played under, so that it replays as it was made.
    enum Revision : uint8_t {
        // As walks were recorded up to format 3 of the recordings: a key let go during a pause stayed held, since
        // its release was dropped; the start tile was entered as the open walk enters a tile, so its messages came
        // without the hint and came back; the spell's key cast at once, and the cast held the player for its 3.5 s
        // and lifted any block when it ended; keys waiting for a move that brought up a message ran once it was
        // dismissed; a wait at the front of a blocked queue ran again and again and stayed there, so that the
        // commands behind it waited for ever; a refused step showed nothing.
        Original,
        // As walks are played now: a key let go during a pause ends its hold there; the start tile is entered under
        // the walk's rules; the spell's key is a command like the movements', and the cast leaves the block alone;
        // a message that comes up drops the keys waiting; a wait passes a message's block like a dismissal; a
        // refused step nudges the view towards what stopped it.
        Mended,
    };

    WalkRules() = default;
    explicit WalkRules(Kind rulesKind, Motion rulesMotion = Linear, Revision rulesRevision = Mended)
        : kind(rulesKind), motion(rulesMotion), revision(rulesRevision)
    {
    }

    // The free walk's rules come as one: walls stop moves, keys pressed during a move wait for it, and a message once
    // read does not come back.
    bool solid() const { return kind == Walls; }
    bool keysWait() const { return kind == Walls; }
    bool messagesOnce() const { return kind == Walls; }
    bool eased() const { return motion == Eased; }
    bool pauseEndsHolds() const { return revision >= Mended; }
    bool startUnderRules() const { return revision >= Mended; }
    bool castLeavesBlock() const { return revision >= Mended; }
    // Where keys wait, a message that blocks drops those waiting; the route's commands wait behind it.
    bool messageDropsWaitingKeys() const { return keysWait() && revision >= Mended; }
    bool blockedWaitPasses() const { return revision >= Mended; }
    bool refusalNudges() const { return revision >= Mended; }

    // Whether a move from the cell at (column, row) to the cell at (toColumn, toRow) passes. Under solid rules only
    // a move onto one of the four neighbours that the step rule finds open passes.
    bool allows(Tile* first, int32_t column, int32_t row, int32_t toColumn, int32_t toRow) const;

    // The word a recording names the rules by.
    const char* name() const;
    // False when the word names no rules.
    static bool fromName(const std::string& word, WalkRules& rules);
    // The word a recording names the motion by, and back; false when the word names no motion.
    const char* motionName() const;
    static bool fromMotionName(const std::string& word, WalkRules& rules);

    Kind kind = Open;
    Motion motion = Linear;
    Revision revision = Mended;
};

}
