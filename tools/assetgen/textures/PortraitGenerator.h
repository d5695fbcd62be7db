// Makes the eight character portraits under <assets>/portraits/.
#pragma once

#include <string>

bool generatePortraits(const std::string& assetDirectory);
