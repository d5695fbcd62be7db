// Loading the single image of a billboard effect into a named texture.
#pragma once

#include "assets/ResourceName.h"

#include <memory>

struct Texture;

// Loads the PNG at `path` into a texture called `name`; an unreadable image ends the process with status 1.
std::unique_ptr<Texture> loadEffectTexture(const char* path, ResourceName name);
