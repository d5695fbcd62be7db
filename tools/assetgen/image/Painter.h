// Paints antialiased shapes, given as signed distance fields, onto an RGBA picture in unit coordinates.
#pragma once

#include "image/Color.h"
#include "picture/Picture.h"

#include <functional>
#include <vector>

class Painter {
public:
    // Signed distance to a shape's outline in unit coordinates (0..1 across the picture, y down): negative inside.
    using Shape = std::function<float(float x, float y)>;
    // The colour of a shape at a point.
    using Shading = std::function<Color(float x, float y)>;

    Painter(int width, int height);

    int width() const { return w; }
    int height() const { return h; }

    // Blends the shape over what is painted; the outline is softened over `softness` pixels.
    void fill(const Shape& shape, const Shading& shading, float opacity = 1.0f, float softness = 1.0f);
    void fill(const Shape& shape, const Color& color, float opacity = 1.0f, float softness = 1.0f);
    // Every pixel, as a colour and coverage of the point.
    void paintAll(const std::function<Color(float x, float y, float& alpha)>& paint);

    Picture toImage() const;

private:
    int w;
    int h;
    std::vector<Color> colors;
    std::vector<float> alphas;
};

// Distance fields of the basic shapes, in unit coordinates.
float circleShape(float x, float y, float cx, float cy, float r);
// An ellipse, optionally turned by `angle` radians; the distance is approximate but smooth.
float ellipseShape(float x, float y, float cx, float cy, float rx, float ry, float angle = 0.0f);
float boxShape(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float cornerRadius);
// A segment from a to b thickened by r.
float capsuleShape(float x, float y, float ax, float ay, float bx, float by, float r);
// A segment whose thickness runs from ra at a to rb at b.
float taperShape(float x, float y, float ax, float ay, float bx, float by, float ra, float rb);
// A quadratic curve from a through control c to b, its thickness running from ra to rb.
float curveShape(float x, float y, float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb);
float triangleShape(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// Union that melts the two shapes together over a width k.
float smoothUnion(float a, float b, float k);
