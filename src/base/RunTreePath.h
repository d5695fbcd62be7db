// Whether a path that a file names stays inside the run tree, the working directory the programs read their data from.
#pragma once

#include <string>

class RunTreePath {
public:
    // Why the path may not be read, or "" when it is relative, never climbs out with "..", and leads, links followed,
    // to a place inside the run tree. The file need not be there.
    static std::string refusal(const std::string& path);
};
