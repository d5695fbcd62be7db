// Reads the built-in level for the tests that build it.
#include "support/BuiltInLevel.h"

#include "game/WalkCheck.h"
#include "level/LevelFile.h"

#include <cstdlib>

level::LevelDescription builtInLevel()
{
    level::LevelDescription level;
    if (!level::LevelFile::load(level::LevelFile::builtInPath, level, game::WalkCheck::warn))
        std::exit(97);
    return level;
}
