// Renders the bitmap font atlas and its XML description under <assets>/fonts/.
#pragma once

#include <string>

bool generateFont(const std::string& assetDirectory);
