// Makes the material images and the effect images under <assets>/texture/.
#pragma once

#include <string>

bool generateTextures(const std::string& assetDirectory);
