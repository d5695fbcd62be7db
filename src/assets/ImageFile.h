// Reading image files: a PNG's chunk structure and declared size are checked before the image library decodes the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

// Empty when the bytes are no PNG or a PNG whose chunks all lie within them, IHDR first and IEND present;
// otherwise what is wrong with them.
std::string pngStructureProblem(const uint8_t* bytes, size_t size);

// Empty when the bytes begin with a PNG signature and a header whose width and height are 1 to largestSide;
// otherwise what is wrong with them.
std::string pngHeaderProblem(const uint8_t* bytes, size_t size, int largestSide);

// The GL driver's largest texture side, asked once on a thread with a current context; until then a usual limit.
int largestImageSide();

// Reads a bounded regular file once and decodes the PNG image from those bytes after checking its declared size;
// null, with SDL's error text set, when it cannot. Decodes on several threads share one memory bound.
SDL_Surface* loadImage(const char* path);

// Prints "Image load error: " with SDL's error text, without a line end, and ends the process with status 1.
[[noreturn]] void imageLoadFault();
