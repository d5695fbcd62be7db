// The walk's rules by name, and the moves that solid rules refuse: those the step rule finds stopped.
#include "game/WalkRules.h"

#include "game/StepRule.h"

#include <cstdlib>

namespace game {

namespace {

const char* const kindNames[] = {"open", "walls"};
const char* const motionNames[] = {"linear", "eased"};

// Where the word stands among the names; -1 when it is none of them.
template <size_t count>
int indexOf(const char* const (&names)[count], const std::string& word)
{
    for (size_t i = 0; i < count; ++i) {
        if (word == names[i])
            return static_cast<int>(i);
    }
    return -1;
}

}

bool WalkRules::allows(Tile* first, int32_t column, int32_t row, int32_t toColumn, int32_t toRow) const
{
    if (!solid())
        return true;
    const int32_t dColumn = toColumn - column;
    const int32_t dRow = toRow - row;
    if (std::abs(dColumn) + std::abs(dRow) != 1)
        return false;
    return StepRule::step(first, {column, row}, StepRule::sideToward(dColumn, dRow)) == StepRule::Open;
}

const char* WalkRules::name() const
{
    return kindNames[kind];
}

bool WalkRules::fromName(const std::string& word, WalkRules& rules)
{
    const int k = indexOf(kindNames, word);
    if (k < 0)
        return false;
    rules.kind = static_cast<Kind>(k);
    return true;
}

const char* WalkRules::motionName() const
{
    return motionNames[motion];
}

bool WalkRules::fromMotionName(const std::string& word, WalkRules& rules)
{
    const int m = indexOf(motionNames, word);
    if (m < 0)
        return false;
    rules.motion = static_cast<Motion>(m);
    return true;
}

}
