// The heads-up display's assets, portraits and unit quads in fixed colours, and the factory of overlay rectangles.
#pragma once

#include "assets/Mesh.h"
#include "assets/MeshGeometry.h"
#include "assets/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace gui {

class Rectangle;

class Hud {
public:
    Hud();

    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Needs the GL context; a portrait that cannot be loaded ends the process.
    void loadAssets();
    // A rectangle on its own view of the shade quad, placed and untextured. Needs loadAssets.
    std::unique_ptr<Rectangle> createRectangle(float x, float y, float w, float h);

    std::vector<Texture*> portraits;
    // Views of the quads below, one in each colour, for the controls to copy.
    Mesh* blankQuad = nullptr;
    Mesh* shadeQuad = nullptr;
    Mesh* redQuad = nullptr;
    Mesh* yellowQuad = nullptr;
    // The floor of a tile on the map: a dim, nearly opaque blue-grey.
    Mesh* floorQuad = nullptr;

private:
    // The quads are made after the portraits, so they go first.
    std::vector<std::unique_ptr<Texture>> portraitStorage;
    std::array<std::unique_ptr<MeshGeometry>, 5> quadStorage;
    std::array<Mesh, 5> quadViews;
};

}
