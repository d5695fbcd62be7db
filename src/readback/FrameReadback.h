// Pictures read back from what GL drew, for the program's screenshot, the tools' frames and the tests' comparisons.
#pragma once

#include "picture/Picture.h"

namespace readback {

// The colour buffer of the bound read framebuffer, as it stands. Needs the GL context.
Picture framebuffer(int width, int height);
// The window's back buffer before the swap, as it will be presented: opaque, since the window shows no alpha.
Picture backBuffer(int width, int height);

} // namespace readback
