// Writes 32-bit RGBA PNG files with libpng.
#pragma once

#include "image/Image.h"

#include <string>

// False when the file cannot be written.
bool writePng(const Image& image, const std::string& path);
