// Whether two paths name one file, for the programs that must never write over what they read.
#pragma once

#include <string>

// True when both paths exist and are the same file, through any links or spellings.
bool sameFile(const std::string& a, const std::string& b);
