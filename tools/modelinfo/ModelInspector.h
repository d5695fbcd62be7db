// Reads a .model file with the program's own reader and says what it holds and whether the program can use it.
#pragma once

#include "ModelPlacement.h"

#include <ostream>
#include <string>

class ModelInspector {
public:
    // Prints counts and bounds of the file to out, and every problem that makes the program refuse it; with a
    // placement, also where the drawn mesh stands in the level, in metres. Returns true when the program can use
    // the file.
    static bool inspect(const std::string& path, std::ostream& out, const ModelPlacement* placement = nullptr);
};
