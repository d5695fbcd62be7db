// The three layers of one material and the images made from them.
#include "textures/MaterialCanvas.h"

// The cast comes before the multiplication, so that the pixel count is worked out in size_t and
// not in int.
MaterialCanvas::MaterialCanvas(int size)
    : side(size), colors(static_cast<size_t>(size) * size), relief(size, size), shine(static_cast<size_t>(size) * size, 0.0f)
{
}

Picture MaterialCanvas::diffuseImage() const
{
    Picture image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Color& c = colors[index(x, y)];
            image.set(x, y, c.r, c.g, c.b);
        }
    return image;
}

Picture MaterialCanvas::normalImage() const
{
    // The strength is read at this call, so a painter must set normalStrength before the image is
    // made.
    return relief.toNormalMap(normalStrength);
}

Picture MaterialCanvas::specularImage() const
{
    Picture image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float s = shine[index(x, y)];
            // The one shininess value goes into all three channels, which makes a grey image.
            image.set(x, y, s, s, s);
        }
    return image;
}
