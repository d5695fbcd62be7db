// The built-in level's description, read from the run tree as the programs read it.
#pragma once

#include "level/LevelDescription.h"

// Read from the working directory's assets/levels/dungeon.lua; a fault in it ends the test program with its lines.
level::LevelDescription builtInLevel();
