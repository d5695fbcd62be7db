// Placeholder until the generator lands.
#include "textures/TextureGenerator.h"

bool generateTextures(const std::string&)
{
    return true;
}
