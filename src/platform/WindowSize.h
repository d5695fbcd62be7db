// The one size of the window, and of every full-screen target and layout drawn into it.
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t windowWidth = 1280;
constexpr int32_t windowHeight = 800;

}
