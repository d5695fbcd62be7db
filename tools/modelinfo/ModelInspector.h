// Reads a .model file with the program's own reader and says what it holds and whether the program can use it.
#pragma once

#include <ostream>
#include <string>

class ModelInspector {
public:
    // Prints counts and bounds of the file to out, and every problem that makes the program refuse it.
    // Returns true when the program can use the file.
    static bool inspect(const std::string& path, std::ostream& out);
};
