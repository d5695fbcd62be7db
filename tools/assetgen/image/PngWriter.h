// Writes 32-bit RGBA PNG files with libpng.
#pragma once

#include "picture/Picture.h"

#include <string>

// False when the file cannot be written.
bool writePng(const Picture& image, const std::string& path);
