// The one PNG writer, on libpng: the generator's pictures, the tools' frames, the program's screenshot, the tests'.
#pragma once

#include "picture/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

// Which of the picture's channels a file keeps: all four, or red, green and blue for a picture that shows no alpha.
enum class PngChannels { Rgba, Rgb };

// The bytes of the picture as a PNG file; none when libpng refuses it (a picture without pixels).
std::vector<uint8_t> encodePng(const Picture& picture, PngChannels channels = PngChannels::Rgba);
// False when the picture cannot be encoded or the file cannot be written whole.
bool writePng(const Picture& picture, const std::string& path, PngChannels channels = PngChannels::Rgba);
