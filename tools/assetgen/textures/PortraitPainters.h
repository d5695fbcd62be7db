// Painters of the eight character portraits, each a square head-and-shoulders picture.
#pragma once

#include "picture/Picture.h"

// Side of every portrait in pixels.
constexpr int portraitSize = 128;

Picture paintHumanFemale1();
Picture paintHumanFemale2();
Picture paintHumanMale1();
Picture paintHumanMale2();
Picture paintHumanMale3();
Picture paintMinotaurFemale();
Picture paintMinotaurMale();
Picture paintDeadPortrait();
