// Laying out the seen tiles and the arrow on the map overlay, sized to the window.
#include "app/MapOverlay.h"

#include "game/Dungeon.h"
#include "game/SeenTiles.h"
#include "game/Tile.h"
#include "gui/BitmapFont.h"
#include "gui/Hud.h"
#include "gui/OverlayPlacement.h"
#include "gui/TextLabel.h"
#include "platform/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <iterator>

namespace {

const float largestCell = 48.0f;
const float smallestCell = 4.0f;
const float margin = 20.0f;
const float titleHeight = 30.0f;
// A gate's side is drawn as this many dashes with as many gaps less one between them, like the bars of a portcullis.
const int gateDashes = 4;
// The longest title that fits is shown; the last one also when none does.
const char* const titles[] = {"Map of the tiles seen (north up)", "Map (north up)"};

// The pen's advance over the text, as the font lays it out on one line.
float textWidth(const BitmapFont& font, const char* text)
{
    int32_t width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (const Glyph* glyph = font.findGlyph(*c))
            width += glyph->advance;
    }
    return static_cast<float>(width);
}

}

MapOverlay::MapOverlay(gui::Hud& mapHud, const BitmapFont& mapFont, const game::Dungeon& dungeon)
    : Control(*mapHud.shadeQuad)
    , hud(mapHud)
    , font(mapFont)
    , backing(std::make_unique<gui::Control>(*mapHud.shadeQuad))
    , title(std::make_unique<gui::TextLabel>(*mapHud.blankQuad, mapFont))
    , floors(std::make_unique<gui::Control>(*mapHud.blankQuad))
    , walls(std::make_unique<gui::Control>(*mapHud.blankQuad))
{
    int32_t lastColumn = 0;
    int32_t firstRow = 0;
    bool any = false;
    for (const auto& tile : dungeon.tiles) {
        firstColumn = any ? std::min(firstColumn, tile->column) : tile->column;
        lastColumn = any ? std::max(lastColumn, tile->column) : tile->column;
        firstRow = any ? std::min(firstRow, tile->row) : tile->row;
        lastRow = any ? std::max(lastRow, tile->row) : tile->row;
        any = true;
    }
    columns = lastColumn - firstColumn + 1;
    rows = lastRow - firstRow + 1;

    floors->quadDrawn = false;
    walls->quadDrawn = false;
    arrowShaft = std::make_unique<gui::Control>(*hud.redQuad);
    arrowLeft = std::make_unique<gui::Control>(*hud.redQuad);
    arrowRight = std::make_unique<gui::Control>(*hud.redQuad);
    children = {backing.get(), title.get(), floors.get(), walls.get(), arrowShaft.get(), arrowLeft.get(),
                arrowRight.get()};
    const float width = static_cast<float>(platform::windowWidth);
    const float height = static_cast<float>(platform::windowHeight);
    fitTo(width * 0.5f, height * 0.5f, width, height);
}

MapOverlay::~MapOverlay() = default;

MapOverlay::DrawnTile MapOverlay::drawnFrom(const game::Tile& tile)
{
    // The facts the walk's rules refuse a step by, read where they read them.
    return {tile.column, tile.row, tile.walls, tile.gates, tile.filled};
}

void MapOverlay::fitTo(float x, float y, float width, float height)
{
    // The largest whole-pixel cell, up to the largest, with which the grid, its title and the margins fit the room.
    const float roomCell = std::min((width - 2.0f * margin) / static_cast<float>(columns),
                                    (height - 2.0f * margin - titleHeight) / static_cast<float>(rows));
    cell = std::max(smallestCell, std::floor(std::min(largestCell, roomCell)));
    wallThickness = std::clamp(std::round(cell / 16.0f), 1.0f, 3.0f);
    gridWidth = cell * static_cast<float>(columns);
    const float gridHeight = cell * static_cast<float>(rows);
    const char* chosen = titles[std::size(titles) - 1];
    for (const char* candidate : titles) {
        if (textWidth(font, candidate) + 2.0f * margin <= width) {
            chosen = candidate;
            break;
        }
    }
    // A title wider than the grid widens the panel, and the grid stands in its middle.
    const float panelWidth = std::max(gridWidth, textWidth(font, chosen)) + 2.0f * margin;
    const float panelHeight = gridHeight + 2.0f * margin + titleHeight;
    const float panelLeft = std::round(x - panelWidth * 0.5f);
    const float panelTop = std::round(y - panelHeight * 0.5f);
    gui::OverlayPlacement::placeBox(*this, panelLeft, panelTop, panelWidth, panelHeight);
    gui::OverlayPlacement::placeBox(*backing, panelLeft, panelTop, panelWidth, panelHeight);
    gridLeft = panelLeft + std::round((panelWidth - gridWidth) * 0.5f);
    gridTop = panelTop + margin + titleHeight;
    title->setText(chosen, static_cast<int32_t>(panelLeft + margin), static_cast<int32_t>(panelTop + margin * 0.5f));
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

void MapOverlay::addPiece(const Mesh& quad, gui::Control& layer)
{
    pieces.push_back(std::make_unique<gui::Control>(quad));
    layer.children.push_back(pieces.back().get());
}

void MapOverlay::addTile(const DrawnTile& tile)
{
    const float x = tileCentreX(static_cast<float>(tile.column)) - cell * 0.5f;
    const float y = tileCentreY(static_cast<float>(tile.row)) - cell * 0.5f;
    addPiece(*hud.floorQuad, *floors);
    gui::OverlayPlacement::placeBox(*pieces.back(), x + 1.0f, y + 1.0f, cell - 2.0f, cell - 2.0f);

    // Each side as a band along the inside of the cell's edge, from its first corner.
    struct Edge {
        uint8_t side;
        float left, top;
        bool alongX;
    };
    const float far = cell - wallThickness;
    const Edge edges[4] = {
        {game::Tile::sidePlusX, x, y, false},
        {game::Tile::sideMinusX, x + far, y, false},
        {game::Tile::sidePlusZ, x, y, true},
        {game::Tile::sideMinusZ, x, y + far, true},
    };
    const auto band = [&](const Edge& edge, float from, float length) {
        addPiece(*hud.yellowQuad, *walls);
        if (edge.alongX)
            gui::OverlayPlacement::placeBox(*pieces.back(), edge.left + from, edge.top, length, wallThickness);
        else
            gui::OverlayPlacement::placeBox(*pieces.back(), edge.left, edge.top + from, wallThickness, length);
    };
    const float dash = cell / static_cast<float>(2 * gateDashes - 1);
    for (const Edge& edge : edges) {
        if (tile.walls & edge.side) {
            band(edge, 0.0f, cell);
        } else if (tile.gates & edge.side) {
            for (int i = 0; i < gateDashes; ++i)
                band(edge, static_cast<float>(2 * i) * dash, dash);
        }
    }
    // A prop that fills the tile, which nobody can stand on, crosses out the middle three fifths of its square.
    if (tile.filled) {
        const float length = cell * 0.6f * std::sqrt(2.0f);
        for (const float degrees : {45.0f, -45.0f}) {
            addPiece(*hud.yellowQuad, *walls);
            gui::OverlayPlacement::placeTurnedBar(*pieces.back(), x + cell * 0.5f, y + cell * 0.5f, wallThickness,
                                                  length, degrees);
        }
    }
}

void MapOverlay::update(const game::SeenTiles& seen, float eyeX, float eyeZ, float yawDegrees)
{
    while (drawn.size() < seen.tiles().size()) {
        drawn.push_back(drawnFrom(*seen.tiles()[drawn.size()]));
        addTile(drawn.back());
    }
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
