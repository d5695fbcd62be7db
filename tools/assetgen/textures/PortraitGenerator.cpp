// Placeholder until the generator lands.
#include "textures/PortraitGenerator.h"

bool generatePortraits(const std::string&)
{
    return true;
}
