// The three layers of one material while it is painted: colour, relief and shininess.
#pragma once

#include "image/Color.h"
#include "image/HeightField.h"

#include <string>
#include <vector>

class MaterialCanvas {
public:
    explicit MaterialCanvas(int size);

    int size() const { return side; }
    Color& albedo(int x, int y) { return colors[index(x, y)]; }
    float& height(int x, int y) { return relief.at(x, y); }
    float& specular(int x, int y) { return shine[index(x, y)]; }

    Picture diffuseImage() const;
    Picture normalImage() const;
    Picture specularImage() const;

    // Relief is painted in pixels; this scales its slopes into the normal map.
    float normalStrength = 1.0f;

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * side + x; }

    int side;
    std::vector<Color> colors;
    HeightField relief;
    std::vector<float> shine;
};
