// Makes the nine .model files of the level under <assets>/model/.
#pragma once

#include <string>

bool generateModels(const std::string& assetDirectory);
