// Painters of the eight character portraits, each a square head-and-shoulders picture.
#pragma once

#include "image/Image.h"

// Side of every portrait in pixels.
constexpr int portraitSize = 128;

Image paintHumanFemale1();
Image paintHumanFemale2();
Image paintHumanMale1();
Image paintHumanMale2();
Image paintHumanMale3();
Image paintMinotaurFemale();
Image paintMinotaurMale();
Image paintDeadPortrait();
