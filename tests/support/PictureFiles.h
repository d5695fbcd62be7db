// Pictures read from files, compared, and kept as test artefacts.
#pragma once

#include "picture/Picture.h"

#include <cstddef>
#include <string>

// A PNG file as an RGBA picture; an empty picture when it cannot be read.
Picture loadPicture(const std::string& path);
// How many pixels differ in red, green or blue; pictures of other sizes differ everywhere.
size_t differingPixels(const Picture& a, const Picture& b);

// Writes the picture as <artefact dir>/<name>.png and returns the path.
std::string saveArtefact(const Picture& picture, const std::string& name);
