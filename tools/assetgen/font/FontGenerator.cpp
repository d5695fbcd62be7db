// Placeholder until the generator lands.
#include "font/FontGenerator.h"

bool generateFont(const std::string&)
{
    return true;
}
