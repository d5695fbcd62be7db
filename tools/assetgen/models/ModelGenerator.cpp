// Placeholder until the generator lands.
#include "models/ModelGenerator.h"

bool generateModels(const std::string&)
{
    return true;
}
