// Reading image files: a PNG's chunk structure is checked before the image library decodes the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

// Empty when the bytes are no PNG or a PNG whose chunks all lie within them, IHDR first and IEND present;
// otherwise what is wrong with them.
std::string pngStructureProblem(const uint8_t* bytes, size_t size);

// Reads the file once and decodes the image from those bytes; null, with SDL's error text set, when it cannot.
SDL_Surface* loadImage(const char* path);

// Prints "Image load error: " with SDL's error text, without a line end, and ends the process with status 1.
[[noreturn]] void imageLoadFault();
