// Laying out the seen tiles and the arrow on the map overlay.
#include "app/MapOverlay.h"

#include "game/Dungeon.h"
#include "game/SeenTiles.h"
#include "game/Tile.h"
#include "gui/Hud.h"
#include "gui/OverlayPlacement.h"
#include "gui/TextLabel.h"
#include "platform/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace {

// Upper limit of a tile's side in pixels; a small dungeon stops growing here instead of filling
// the room.
const float largestCell = 48.0f;
const float margin = 20.0f;
const float titleHeight = 30.0f;
const float wallThickness = 3.0f;
// The room the map may take in the middle of the window.
const float roomWidth = 800.0f;
const float roomHeight = 600.0f;

}

MapOverlay::MapOverlay(gui::Hud& mapHud, const BitmapFont& font, const game::Dungeon& dungeon)
    : Control(*mapHud.shadeQuad)
    , hud(mapHud)
    , title(std::make_unique<gui::TextLabel>(*mapHud.blankQuad, font))
    , floors(std::make_unique<gui::Control>(*mapHud.blankQuad))
    , walls(std::make_unique<gui::Control>(*mapHud.blankQuad))
{
    int32_t lastColumn = 0;
    int32_t firstRow = 0;
    // The first tile sets all four bounds, so the grid is not stretched to reach column or row 0:
    // columns 5 to 8 give 4 columns, not 9.
    bool any = false;
    for (const auto& tile : dungeon.tiles) {
        firstColumn = any ? std::min(firstColumn, tile->column) : tile->column;
        lastColumn = any ? std::max(lastColumn, tile->column) : tile->column;
        firstRow = any ? std::min(firstRow, tile->row) : tile->row;
        lastRow = any ? std::max(lastRow, tile->row) : tile->row;
        any = true;
    }
    const float columns = static_cast<float>(lastColumn - firstColumn + 1);
    const float rows = static_cast<float>(lastRow - firstRow + 1);
    // The tightest limit wins and tiles stay square. 20 columns by 10 rows give min(48, 40, 60) =
    // 40; 10 by 10 give min(48, 80, 60) = 48.
    cell = std::min({largestCell, roomWidth / columns, roomHeight / rows});
    gridWidth = cell * columns;
    const float gridHeight = cell * rows;
    panelWidth = gridWidth + 2.0f * margin;
    panelHeight = gridHeight + 2.0f * margin + titleHeight;
    title->setText("Map of the tiles seen (north up)", 0, 0);

    // These two only group the pieces. With separate groups, every floor comes before every wall
    // in the tree, however late its tile is seen.
    floors->quadDrawn = false;
    walls->quadDrawn = false;
    arrowShaft = std::make_unique<gui::Control>(*hud.redQuad);
    arrowLeft = std::make_unique<gui::Control>(*hud.redQuad);
    arrowRight = std::make_unique<gui::Control>(*hud.redQuad);
    children = {title.get(), floors.get(), walls.get(), arrowShaft.get(), arrowLeft.get(), arrowRight.get()};
    // Comes last because it ends in placeArrow, which dereferences the three arrow controls. No
    // tile is drawn yet, so only the panel, title and arrow are placed.
    centreOn(static_cast<float>(platform::windowWidth) * 0.5f, static_cast<float>(platform::windowHeight) * 0.5f);
}

MapOverlay::~MapOverlay() = default;

// Pieces have absolute positions, so a move rebuilds them all from the drawn list. The grid's
// corner must be set first, as tileCentreX and tileCentreY read it.
void MapOverlay::centreOn(float x, float y)
{
    const float panelLeft = std::round(x - panelWidth * 0.5f);
    const float panelTop = std::round(y - panelHeight * 0.5f);
    gui::OverlayPlacement::placeBox(*this, panelLeft, panelTop, panelWidth, panelHeight);
    gridLeft = panelLeft + margin;
    gridTop = panelTop + margin + titleHeight;
    title->setText(title->getText(), static_cast<int32_t>(gridLeft), static_cast<int32_t>(panelTop + margin * 0.5f));
    // The groups hold plain pointers into pieces, so they are emptied before the controls are
    // destroyed.
    floors->children.clear();
    walls->children.clear();
    pieces.clear();
    for (const DrawnTile& tile : drawn)
        addTile(tile);
    placeArrow();
}

// A whole column gives a tile's centre and a fraction a point between centres, which the arrow
// needs. With gridLeft 100, ten columns from 0 and a cell of 48, column 0 lies at 580 - 24 = 556
// and column 9 at 580 - 456 = 124.
float MapOverlay::tileCentreX(float column) const
{
    // Facing north, +X lies to the left: the columns run from right to left.
    return gridLeft + gridWidth - (column - static_cast<float>(firstColumn) + 0.5f) * cell;
}

// Window y grows downwards, so the highest row is at the top: lastRow lies half a cell below
// gridTop.
float MapOverlay::tileCentreY(float row) const
{
    return gridTop + (static_cast<float>(lastRow) - row + 0.5f) * cell;
}

void MapOverlay::addTile(const DrawnTile& tile)
{
    const float x = tileCentreX(static_cast<float>(tile.column)) - cell * 0.5f;
    const float y = tileCentreY(static_cast<float>(tile.row)) - cell * 0.5f;
    pieces.push_back(std::make_unique<gui::Control>(*hud.floorQuad));
    // One pixel is left free on each side, so neighbouring floors show a two-pixel gap.
    gui::OverlayPlacement::placeBox(*pieces.back(), x + 1.0f, y + 1.0f, cell - 2.0f, cell - 2.0f);
    floors->children.push_back(pieces.back().get());

    struct Edge {
        uint8_t side;
        float left, top, width, height;
    };
    // The sides follow the mirrored axes: +X is the left edge and +Z the top. Each strip lies
    // inside its own cell, so a wall marked on both neighbouring tiles shows as two strips, 6
    // pixels together.
    const Edge edges[4] = {
        {game::Tile::sidePlusX, x, y, wallThickness, cell},
        {game::Tile::sideMinusX, x + cell - wallThickness, y, wallThickness, cell},
        {game::Tile::sidePlusZ, x, y, cell, wallThickness},
        {game::Tile::sideMinusZ, x, y + cell - wallThickness, cell, wallThickness},
    };
    for (const Edge& edge : edges) {
        if (!(tile.walls & edge.side))
            continue;
        pieces.push_back(std::make_unique<gui::Control>(*hud.yellowQuad));
        gui::OverlayPlacement::placeBox(*pieces.back(), edge.left, edge.top, edge.width, edge.height);
        walls->children.push_back(pieces.back().get());
    }
}

// The count of drawn tiles is also the index of the next one to add: with 3 drawn and 5 seen,
// entries 3 and 4 are added. This relies on the seen list growing only at its end. Walls are
// copied at that moment, so a later change to a tile's walls does not reach the map.
void MapOverlay::update(const game::SeenTiles& seen, float eyeX, float eyeZ, float yawDegrees)
{
    while (drawn.size() < seen.tiles().size()) {
        const game::Tile& tile = *seen.tiles()[drawn.size()];
        drawn.push_back({tile.column, tile.row, tile.walls});
        addTile(drawn.back());
    }
    // Kept so that centreOn can put the arrow back after a move without being given the eye again.
    arrowX = eyeX;
    arrowZ = eyeZ;
    arrowYaw = yawDegrees;
    placeArrow();
}

void MapOverlay::placeArrow()
{
    const float yawDegrees = arrowYaw;
    // On the map the eye's way (-sin yaw, cos yaw) in x and z points up at yaw 0 and to the right as it turns right.
    const float x = tileCentreX(arrowX / game::Tile::spacing);
    // Dividing by the spacing turns world units into fractional rows, with world 0 at the centre
    // of row 0.
    const float y = tileCentreY(arrowZ / game::Tile::spacing);
    const float length = cell * 0.6f;
    const float towardsX = std::sin(glm::radians(yawDegrees));
    const float towardsY = -std::cos(glm::radians(yawDegrees));
    // The shaft is centred on the eye, so the tip is half a length ahead: for a cell of 48 the
    // length is 28.8 and the tip 14.4 pixels from the eye.
    gui::OverlayPlacement::placeTurnedBar(*arrowShaft, x, y, 3.0f, length, yawDegrees);
    const float tipX = x + towardsX * length * 0.5f;
    const float tipY = y + towardsY * length * 0.5f;
    const float head = length * 0.45f;
    // Each stroke runs back from the tip, 30 degrees off the shaft, and its centre is half its
    // length along that way. At yaw 0 and a cell of 48 the right stroke's centre is about 3.2
    // pixels right of the tip and 5.6 below it.
    for (const float swing : {150.0f, -150.0f}) {
        const float degrees = yawDegrees + swing;
        gui::Control& stroke = swing > 0.0f ? *arrowRight : *arrowLeft;
        gui::OverlayPlacement::placeTurnedBar(stroke, tipX + std::sin(glm::radians(degrees)) * head * 0.5f,
                                              tipY - std::cos(glm::radians(degrees)) * head * 0.5f, 3.0f, head,
                                              degrees);
    }
}
