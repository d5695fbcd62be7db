// The map overlay: the tiles the player has seen, with their walls, closed gates and filled tiles, and the player's
// arrow, north up.
#pragma once

#include "gui/Control.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BitmapFont;

namespace game {
class Dungeon;
class SeenTiles;
class Tile;
}

namespace gui {
class Hud;
class TextLabel;
}

class MapOverlay : public gui::Control {
public:
    // Holds room for the whole level, so that the map does not move as more of it is seen.
    MapOverlay(gui::Hud& hud, const BitmapFont& font, const game::Dungeon& dungeon);
    ~MapOverlay() override;

    // Puts the panel's centre at (x, y) window pixels, its corner on a whole pixel, and sizes its tiles and title so
    // that the whole panel lies within width × height pixels about that centre; the tiles drawn so far are drawn
    // again.
    void fitTo(float x, float y, float width, float height);
    // Draws the tiles seen since the last call, and puts the arrow at the eye's place (world x and z) and heading.
    void update(const game::SeenTiles& seen, float eyeX, float eyeZ, float yawDegrees);

    // The window pixel at the centre of a tile's square.
    float tileCentreX(float column) const;
    float tileCentreY(float row) const;
    float getCellSize() const { return cell; }
    float getWallThickness() const { return wallThickness; }
    const gui::TextLabel& getTitle() const { return *title; }

private:
    // What the map draws of a tile: the sides with a wall, the sides a gate closes, and whether a prop fills it.
    struct DrawnTile {
        int32_t column;
        int32_t row;
        uint8_t walls;
        uint8_t gates;
        bool filled;
    };

    static DrawnTile drawnFrom(const game::Tile& tile);
    void addTile(const DrawnTile& tile);
    void addPiece(const Mesh& quad, gui::Control& layer);
    void placeArrow();

    gui::Hud& hud;
    const BitmapFont& font;
    int32_t firstColumn = 0;
    int32_t lastRow = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    float gridLeft = 0.0f;
    float gridTop = 0.0f;
    float gridWidth = 0.0f;
    float cell = 0.0f;
    float wallThickness = 0.0f;
    // What is drawn, to be drawn again where the map moves or changes size.
    std::vector<DrawnTile> drawn;
    float arrowX = 0.0f;
    float arrowZ = 0.0f;
    float arrowYaw = 0.0f;
    // A second shade under everything else, which leaves the panel opaque enough for a bright fireball behind it.
    std::unique_ptr<gui::Control> backing;
    std::unique_ptr<gui::TextLabel> title;
    // Floors first, then walls, gates and filled tiles, so that a wall is never covered by the next tile's floor.
    std::unique_ptr<gui::Control> floors;
    std::unique_ptr<gui::Control> walls;
    std::vector<std::unique_ptr<gui::Control>> pieces;
    std::unique_ptr<gui::Control> arrowShaft;
    std::unique_ptr<gui::Control> arrowLeft;
    std::unique_ptr<gui::Control> arrowRight;
};
