// Where level-info may write a plan, and the write that leaves what was there when it fails.
#pragma once

#include "picture/Picture.h"

#include <string>

class PlanFile {
public:
    // Empty when the plan may go to path; otherwise the reason, to follow "cannot write PATH: ". Never over the level,
    // a directory or a device; over another file only when it is empty, a PNG picture or overwrite says so.
    static std::string refusal(const std::string& path, const std::string& levelPath, bool overwrite);
    // Writes beside path and renames the file into place; false with the reason.
    static bool write(const Picture& plan, const std::string& path, std::string& problem);
};
