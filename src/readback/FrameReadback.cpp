// The one read-back of a picture from GL, top row first as pictures are kept.
#include "readback/FrameReadback.h"

#include <GL/glew.h>
#include <algorithm>
#include <vector>

namespace readback {

Picture framebuffer(int width, int height)
{
    Picture picture(width, height);
    std::vector<uint8_t> bottomUp(picture.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows start at the bottom.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::copy_n(bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes, picture.rgba.data() + row * rowBytes);
    return picture;
}

Picture backBuffer(int width, int height)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    Picture picture = framebuffer(width, height);
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 255;
    return picture;
}

} // namespace readback
