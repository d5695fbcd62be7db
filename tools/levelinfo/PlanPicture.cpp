// Draws the plan in pixels: each mark is a distance field blended over the picture within its own bounds.
#include "PlanPicture.h"

#include "LevelReport.h"
#include "TextPainter.h"
#include "game/RouteWalk.h"
#include "image/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>

// Draws a level seen from above into a picture, with a legend and the warnings below the grid. The
// constructor does all the work: it finds the cells to cover, picks a cell size, sizes the picture
// and calls the draw methods from the bottom layer to the top. These share the grid's origin, the
// cell size and the image, so they can run only after all three are set. The marks go through
// small shape helpers that hand fill a signed distance, negative inside the shape. When the level
// is too large nothing is drawn, and problem() gives the reason.
const Color PlanPicture::backgroundColor = Color(0.08f, 0.07f, 0.06f);
const Color PlanPicture::floorColor = Color(0.40f, 0.36f, 0.30f);
const Color PlanPicture::wallColor = Color(0.92f, 0.89f, 0.80f);
const Color PlanPicture::statedWallColor = Color(0.95f, 0.62f, 0.22f);
const Color PlanPicture::pillarColor = Color(0.55f, 0.58f, 0.72f);
const Color PlanPicture::propColor = Color(0.88f, 0.36f, 0.86f);
const Color PlanPicture::messageColor = Color(0.30f, 0.58f, 1.00f);
const Color PlanPicture::startColor = Color(0.30f, 0.92f, 0.36f);
const Color PlanPicture::routeColor = Color(0.20f, 0.84f, 0.90f);
const Color PlanPicture::blockedColor = Color(1.00f, 0.16f, 0.16f);

namespace {

const Color noFloorColor(0.20f, 0.19f, 0.17f);
const Color textColor(0.90f, 0.86f, 0.74f);
const Color warningColor(1.00f, 0.55f, 0.45f);
const Color fireballColor(1.00f, 0.50f, 0.16f);
const int margin = 32;
const int titleHeight = 30;
const int legendRow = 22;
const int legendColumn = 170;
const int warningRow = 17;
// Room for four legend columns between the margins: 4 * 170 + 64 = 744. It also keeps width /
// legendColumn at 4 or more, so the divisions by it cannot meet a zero.
const int smallestWidth = 4 * legendColumn + 2 * margin;
// Warnings listed on the picture; level-info prints them all.
const size_t warningsShown = 24;
// The constructor needs this count for the height before drawLegend builds its table; the
// static_assert there keeps the two equal.
const int legendEntries = 9;
// A prop label's letters, wide ones counted, and its lines.
const float labelLetter = 6.5f;
// Equal to the height of a label's box in drawProps, so one step down just clears a label at the
// same place.
const float labelLine = 11.0f;

using Distance = std::function<float(float x, float y)>;

// Blends a shape of the given bounds over the picture; its edge is softened over one pixel.
void fill(Picture& image, float x0, float y0, float x1, float y1, const Distance& distance, const Color& color,
          float opacity = 1.0f)
{
    // Clamping comes before the cast, so a shape far outside the picture gives a valid int and
    // simply an empty loop.
    const auto clampTo = [](float v, int size) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    // The spare pixel on each side holds the softened edge, which reaches half a pixel beyond the
    // shape.
    const int left = clampTo(std::floor(x0) - 1.0f, image.width);
    const int right = clampTo(std::ceil(x1) + 1.0f, image.width);
    const int top = clampTo(std::floor(y0) - 1.0f, image.height);
    const int bottom = clampTo(std::ceil(y1) + 1.0f, image.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Measured at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers
            // half and 0.5 or more nothing. The opacity then scales the cover.
            const float cover = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * opacity;
            if (cover <= 0.0f)
                continue;
            // The colour is mixed with what is already there, so the order of the calls decides
            // which mark lies on top.
            const uint8_t* under = image.pixel(x, y);
            const Color mixed = mix(Color::bytes(under[0], under[1], under[2]), color, cover);
            image.set(x, y, mixed.r, mixed.g, mixed.b, 1.0f);
        }
    }
}

void box(Picture& image, glm::vec2 centre, float halfWidth, float halfHeight, const Color& color)
{
    fill(image, centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight,
         [=](float x, float y) { return boxShape(x, y, centre.x, centre.y, halfWidth, halfHeight, 0.0f); }, color);
}

// The absolute value turns the filled square into its outline: points within line of the edge, on
// either side, count as inside. The band is thus twice line thick.
void frame(Picture& image, glm::vec2 centre, float half, float line, const Color& color)
{
    fill(image, centre.x - half, centre.y - half, centre.x + half, centre.y + half,
         [=](float x, float y) { return std::fabs(boxShape(x, y, centre.x, centre.y, half, half, 0.0f)) - line; },
         color);
}

void disc(Picture& image, glm::vec2 centre, float radius, const Color& color)
{
    fill(image, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
         [=](float x, float y) { return circleShape(x, y, centre.x, centre.y, radius); }, color);
}

void ring(Picture& image, glm::vec2 centre, float radius, float line, const Color& color, float opacity)
{
    const float outer = radius + line;
    fill(image, centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer,
         [=](float x, float y) { return std::fabs(circleShape(x, y, centre.x, centre.y, radius)) - line; }, color,
         opacity);
}

void line(Picture& image, glm::vec2 a, glm::vec2 b, float half, const Color& color)
{
    fill(image, std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
         std::max(a.y, b.y) + half, [=](float x, float y) { return capsuleShape(x, y, a.x, a.y, b.x, b.y, half); },
         color);
}

void diamond(Picture& image, glm::vec2 centre, float half, const Color& color)
{
    // |dx| + |dy| - half grows by the square root of 2 for each pixel walked straight away from a
    // slanted edge. The factor, 1 / sqrt(2), makes it a true distance, so this edge is as soft as
    // those of the other shapes.
    fill(image, centre.x - half, centre.y - half, centre.x + half, centre.y + half,
         [=](float x, float y) {
             return (std::fabs(x - centre.x) + std::fabs(y - centre.y) - half) * 0.70710678f;
         },
         color);
}

// width is half the thickness of a stroke, as line takes it.
void cross(Picture& image, glm::vec2 centre, float half, float width, const Color& color)
{
    line(image, centre + glm::vec2(-half, -half), centre + glm::vec2(half, half), width, color);
    line(image, centre + glm::vec2(-half, half), centre + glm::vec2(half, -half), width, color);
}

// An arrow from its tail to its tip, the head a third of its length.
void arrow(Picture& image, glm::vec2 tail, glm::vec2 tip, float half, const Color& color)
{
    const glm::vec2 along = tip - tail;
    const glm::vec2 across(-along.y, along.x);
    // The head starts 0.4 of the length before the tip and spreads 0.3 of the length to each side.
    // From (0, 0) to (16, 0) the neck is at (9.6, 0) and the head's corners are at (9.6, 4.8) and
    // (9.6, -4.8).
    const glm::vec2 neck = tip - along * 0.4f;
    line(image, tail, neck, half, color);
    const glm::vec2 b = neck + across * 0.3f;
    const glm::vec2 c = neck - across * 0.3f;
    fill(image, std::min({tip.x, b.x, c.x}), std::min({tip.y, b.y, c.y}), std::max({tip.x, b.x, c.x}),
         std::max({tip.y, b.y, c.y}),
         [=](float x, float y) { return triangleShape(x, y, tip.x, tip.y, b.x, b.y, c.x, c.y); }, color);
}

// Guards the drawing from coordinates that are no numbers: clamping does not bring a NaN into
// range, and casting one to int is undefined.
bool finite(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Each component is cut on its own, so a light of (2, 0.5, 0) is drawn as (1, 0.5, 0).
Color lightColor(const glm::vec3& color)
{
    return Color(std::clamp(color.x, 0.0f, 1.0f), std::clamp(color.y, 0.0f, 1.0f), std::clamp(color.z, 0.0f, 1.0f));
}

} // namespace

PlanPicture::PlanPicture(const level::LevelDescription& level, const std::vector<std::string>& warnings)
{
    // The grid spans the tiles and the start, which may lie off them.
    low = level.start.present ? level.start.cell : level::Cell();
    level::Cell high = low;
    // Without a start the first tile seeds the range; otherwise the default cell would count as
    // part of the level and stretch the grid. With neither, the grid is one cell.
    if (!level.start.present && !level.tiles.empty())
        low = high = level.tiles.front().cell;
    for (const level::TileEntry& tile : level.tiles) {
        low = {std::min(low.column, tile.cell.column), std::min(low.row, tile.cell.row)};
        high = {std::max(high.column, tile.cell.column), std::max(high.row, tile.cell.row)};
    }
    // Widened before the subtraction, since the span between two far cells may not fit an int.
    // Both ends count: columns -2 to 3 make 3 + 2 + 1 = 6.
    const int64_t columns = int64_t{high.column} - low.column + 1;
    const int64_t rows = int64_t{high.row} - low.row + 1;
    const int64_t longest = std::max(columns, rows);
    // Up to 85 cells a side keep 48 pixels; 86 get 4096 / 86 = 47. At 682 a cell is 6 pixels, the
    // least allowed, and at 683 it falls to 5 and the plan is refused.
    cellSize = static_cast<int>(std::min<int64_t>(cellPixels, largestGrid / longest));
    if (cellSize < smallestCell) {
        whyNot = "the level spans " + std::to_string(columns) + " columns and " + std::to_string(rows) +
                 " rows; a plan draws at most " + std::to_string(largestGrid / smallestCell) + " a side";
        // The picture keeps its default state here, so callers have to look at problem() before
        // they use it.
        return;
    }
    left = margin;
    top = titleHeight + margin;
    gridColumns = static_cast<int>(columns);
    gridRows = static_cast<int>(rows);
    const int gridWidth = gridColumns * cellSize;
    const int gridHeight = gridRows * cellSize;
    const int legendTop = top + gridHeight + margin;
    const int width = std::max(left + gridWidth + margin, smallestWidth);
    // Rounds up: nine entries at four a row take (9 + 3) / 4 = 3 rows. drawLegend works out the
    // same layout again, so a change to either must be made in both.
    const int legendRows = (legendEntries + width / legendColumn - 1) / (width / legendColumn);
    // One more line is counted for the "and ... more" note: 30 warnings take 24 + 1 lines. The
    // height below allows for at least one, as "no warnings" needs a line too.
    const size_t listed = std::min(warnings.size(), warningsShown) + (warnings.size() > warningsShown ? 1 : 0);
    const int height = legendTop + legendRows * legendRow + 8 +
                       static_cast<int>(std::max<size_t>(listed, 1)) * warningRow + margin / 2;
    image = Picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set(x, y, backgroundColor.r, backgroundColor.g, backgroundColor.b);

    const TextPainter title(17);
    title.paint(image, margin, 22, "Plan of " + level.name + "  (" + level.file + ")", textColor.r, textColor.g,
                textColor.b);
    // Later calls paint over earlier ones, so the floors and walls come first and the start's
    // arrow stays visible on top of the route. The legend has to be last because it clears the
    // strip below the grid, where rings of light may have run.
    drawTiles(level);
    drawLights(level);
    drawMessages(level);
    drawProps(level);
    drawRoute(level);
    drawStart(level);
    drawLegend(warnings, legendTop);
}

// A cell is 3 metres wide and its centre lies at a multiple of 3. With low.column 0, left 32 and
// 48 pixels a cell, x = 3 lands at 32 + 1.5 * 48 = 104, the same as centreOf gives for column 1.
// Larger z lies further down.
glm::vec2 PlanPicture::pixelOf(float x, float z) const
{
    const float spacing = 3.0f;
    return glm::vec2(left + (x / spacing - low.column + 0.5f) * cellSize,
                     top + (z / spacing - low.row + 0.5f) * cellSize);
}

glm::vec2 PlanPicture::centreOf(const level::Cell& cell) const
{
    return glm::vec2(left + (cell.column - low.column + 0.5f) * cellSize, top + (cell.row - low.row + 0.5f) * cellSize);
}

void PlanPicture::drawTiles(const level::LevelDescription& level)
{
    const float half = cellSize / 2.0f;
    const TextPainter numbers(11);
    // Every other number, or fewer, where the cells are too small for each.
    const int every = (24 + cellSize - 1) / cellSize;
    // The step is 24 / cellSize rounded up, which keeps numbers at least 24 pixels apart: 48-pixel
    // cells number each column, 20-pixel cells every second and 6-pixel cells every fourth.
    for (int c = 0; c < gridColumns; c += every)
        numbers.paint(image, left + c * cellSize + 2, top - 6, std::to_string(low.column + c), 0.6f, 0.58f, 0.5f);
    for (int r = 0; r < gridRows; r += every)
        numbers.paint(image, 4, top + r * cellSize + static_cast<int>(half) + 4, std::to_string(low.row + r), 0.6f,
                      0.58f, 0.5f);
    // All floors are drawn before the first wall. Walls lie across the cells' edges and pillars on
    // their corners, so the floor of a later tile would otherwise cover half of them.
    for (const level::TileEntry& tile : level.tiles) {
        const bool hasFloor =
            std::find(tile.pieces.begin(), tile.pieces.end(), level::Piece::floor) != tile.pieces.end();
        // One pixel short on each side, which leaves a two-pixel gap between neighbouring floors
        // as grid lines.
        box(image, centreOf(tile.cell), half - 1.0f, half - 1.0f, hasFloor ? floorColor : noFloorColor);
    }
    // The lower limits keep walls and pillars visible on small plans. At 48 pixels a cell the half
    // widths are 2.88 and 4.8; walls stop shrinking below 25 pixels and pillars below 20.
    const float wallHalf = std::max(1.5f, cellSize * 0.06f);
    const float pillarHalf = std::max(2.0f, cellSize * 0.1f);
    for (const level::TileEntry& tile : level.tiles) {
        const glm::vec2 centre = centreOf(tile.cell);
        const Color& color = tile.piecesStated ? statedWallColor : wallColor;
        for (const level::Piece piece : tile.pieces) {
            // The wall's side, and the corner of the pillar it brings, as the tile adds them.
            glm::vec2 side(0.0f);
            glm::vec2 corner(0.0f);
            // Each side brings a different corner, so a tile with all four walls gets all four
            // pillars and one with a single wall gets one.
            switch (piece) {
            case level::Piece::wallPlusX:
                side = {1, 0}, corner = {1, 1};
                break;
            case level::Piece::wallMinusX:
                side = {-1, 0}, corner = {-1, -1};
                break;
            case level::Piece::wallPlusZ:
                side = {0, 1}, corner = {-1, 1};
                break;
            case level::Piece::wallMinusZ:
                side = {0, -1}, corner = {1, -1};
                break;
            default:
                // Floor and ceiling have no side: this goes on to the next piece, past the drawing
                // below.
                continue;
            }
            const glm::vec2 middle = centre + side * half;
            // The box is centred on the cell's edge, thin across it and a full cell long. For a +X
            // wall at 48 pixels a cell, that is 24 pixels right of the centre, with half sizes
            // 2.88 by 24.
            box(image, middle, side.x != 0 ? wallHalf : half, side.y != 0 ? wallHalf : half, color);
            box(image, centre + corner * half, pillarHalf, pillarHalf, pillarColor);
        }
    }
}

// Reach is given in metres and the plan has cellSize / 3 pixels a metre: a power of 3 reaches 6
// metres, a ring of radius 96 at 48 pixels a cell.
void PlanPicture::drawLights(const level::LevelDescription& level)
{
    const float pixelsPerMetre = cellSize / 3.0f;
    for (const level::TorchEntry& torch : level.torches) {
        if (!finite(torch.position) || !std::isfinite(torch.power))
            continue;
        const glm::vec2 at = pixelOf(torch.position.x, torch.position.z);
        const Color color = lightColor(torch.color);
        ring(image, at, LevelReport::reach(torch.power) * pixelsPerMetre, 1.0f, color, 0.7f);
        disc(image, at, std::max(3.0f, cellSize * 0.1f), color);
    }
    const level::FireballEntry& fireball = level.fireball;
    // Past this check there is at least one corner, which the modulo and front() below rely on.
    if (!fireball.present || fireball.corners.empty() || !std::isfinite(fireball.power))
        return;
    for (size_t i = 0; i < fireball.corners.size(); ++i) {
        const glm::vec3& a = fireball.corners[i].position;
        // The modulo closes the path: of four corners, the last is joined to the first. A leg with
        // an end that is not finite is left out, and the others are still drawn.
        const glm::vec3& b = fireball.corners[(i + 1) % fireball.corners.size()].position;
        if (finite(a) && finite(b))
            line(image, pixelOf(a.x, a.z), pixelOf(b.x, b.z), 1.0f, fireballColor);
    }
    const glm::vec3& first = fireball.corners.front().position;
    if (!finite(first))
        return;
    const glm::vec2 at = pixelOf(first.x, first.z);
    ring(image, at, LevelReport::reach(fireball.power) * pixelsPerMetre, 1.0f, lightColor(fireball.color), 0.7f);
    disc(image, at, std::max(3.0f, cellSize * 0.12f), fireballColor);
}

void PlanPicture::drawMessages(const level::LevelDescription& level)
{
    const float inset = cellSize * 0.24f;
    const float half = std::max(2.0f, cellSize * 0.1f);
    for (const level::MessageEntry& message : level.messages) {
        // Puts the mark in the cell's upper left, away from the start's arrow and the route
        // through the centre. At 48 pixels a cell it is 24 - 11.52 = 12.48 left of the centre and
        // as far above it.
        const glm::vec2 mark = centreOf(message.cell) - glm::vec2(cellSize / 2.0f - inset);
        if (message.texts.empty())
            frame(image, mark, half, 1.0f, messageColor);
        else
            box(image, mark, half, half, messageColor);
    }
}

void PlanPicture::drawProps(const level::LevelDescription& level)
{
    const TextPainter labels(11);
    const float half = std::max(3.0f, cellSize * 0.1f);
    // The labels' boxes so far: a label that would cover one goes a line lower.
    std::vector<glm::vec4> placed;
    for (const level::PropEntry& prop : level.props) {
        if (!finite(prop.point))
            continue;
        // The prop's point counts from the centre of its cell, in metres, unlike the world
        // positions pixelOf takes. A point with x 1.5 and z 0 lies on the cell's right edge, 24
        // pixels from the centre at 48 a cell.
        const glm::vec2 at = centreOf(prop.cell) + glm::vec2(prop.point.x, prop.point.z) * (cellSize / 3.0f);
        diamond(image, at, half, propColor);
        // A short label: the plan has room for a few letters a prop.
        if (cellSize < 24)
            continue;
        const std::string label = prop.model.substr(0, 8);
        // Left, top, right and bottom of the label, with its width estimated from the letter
        // count: eight letters take 52 pixels. The box is 11 high.
        glm::vec4 area(at.x + half + 1, at.y - 6, at.x + half + 1 + labelLetter * label.size(), at.y + 5);
        // Holds area by reference, so the loop below tests the moved box and not the first one.
        // The comparisons are strict: boxes that only touch do not collide.
        const auto covers = [&area](const glm::vec4& other) {
            return area.x < other.z && other.x < area.z && area.y < other.w && other.y < area.w;
        };
        // Every box is tested again after each move, since a label that clears one may land on
        // another. Three props at one point get their labels 0, 11 and 22 pixels down.
        while (std::any_of(placed.begin(), placed.end(), covers))
            area += glm::vec4(0, labelLine, 0, labelLine);
        placed.push_back(area);
        labels.paint(image, static_cast<int>(area.x), static_cast<int>(area.y + 10), label, 0.98f, 0.85f, 0.98f);
    }
}

void PlanPicture::drawRoute(const level::LevelDescription& level)
{
    const game::RouteWalk walk(level);
    const float half = std::max(1.0f, cellSize * 0.03f);
    for (const game::RouteWalk::Step& step : walk.steps)
        line(image, centreOf(step.from), centreOf(step.to), half, routeColor);
    // A second pass over the steps, so that a route crossing itself does not paint its line over
    // an earlier mark. One step can get both the cross and the ring.
    for (const game::RouteWalk::Step& step : walk.steps) {
        // Halfway between two neighbouring cells is their shared edge, where the wall itself is
        // drawn.
        if (step.stop == game::StepRule::Wall)
            cross(image, (centreOf(step.from) + centreOf(step.to)) * 0.5f, cellSize * 0.12f, half + 0.5f, blockedColor);
        if (step.offTheTiles)
            ring(image, centreOf(step.to), cellSize * 0.25f, half + 0.5f, blockedColor, 1.0f);
    }
    if (!walk.steps.empty())
        disc(image, centreOf(walk.cells.back()), std::max(2.5f, cellSize * 0.08f), routeColor);
}

void PlanPicture::drawStart(const level::LevelDescription& level)
{
    if (!level.start.present)
        return;
    // The cell from ahead serves as a direction. For column 1, row 0, at 48 pixels a cell, the
    // arrow runs from 14.4 pixels left of the centre to 17.28 right of it.
    const level::Cell ahead = game::RouteWalk::ahead(level.start.facing);
    const glm::vec2 direction(static_cast<float>(ahead.column), static_cast<float>(ahead.row));
    const glm::vec2 centre = centreOf(level.start.cell);
    arrow(image, centre - direction * (cellSize * 0.3f), centre + direction * (cellSize * 0.36f),
          std::max(1.5f, cellSize * 0.05f), startColor);
}

void PlanPicture::drawLegend(const std::vector<std::string>& warnings, int legendTop)
{
    using Swatch = std::function<void(glm::vec2)>;
    // The swatches use the shape helpers and colours of the plan itself, so a changed colour
    // constant shows in both. Each takes the middle of its place, and they capture this to reach
    // the image.
    const struct {
        const char* label;
        Swatch swatch;
    } entries[] = {
        {"floor", [this](glm::vec2 at) { box(image, at, 7, 7, floorColor); }},
        {"wall from the neighbours", [this](glm::vec2 at) { box(image, at, 8, 2.5f, wallColor); }},
        {"wall the file gives", [this](glm::vec2 at) { box(image, at, 8, 2.5f, statedWallColor); }},
        {"pillar", [this](glm::vec2 at) { box(image, at, 4, 4, pillarColor); }},
        {"prop", [this](glm::vec2 at) { diamond(image, at, 5, propColor); }},
        {"light and its reach", [this](glm::vec2 at) {
             ring(image, at, 7, 1.0f, Color(1.0f, 0.8f, 0.5f), 0.7f);
             disc(image, at, 3, Color(1.0f, 0.8f, 0.5f));
         }},
        {"message", [this](glm::vec2 at) { box(image, at, 4, 4, messageColor); }},
        {"start and facing",
         [this](glm::vec2 at) { arrow(image, at - glm::vec2(8, 0), at + glm::vec2(8, 0), 1.5f, startColor); }},
        {"route; x through a wall", [this](glm::vec2 at) {
             line(image, at - glm::vec2(9, 0), at + glm::vec2(9, 0), 1.5f, routeColor);
             cross(image, at, 4, 1.5f, blockedColor);
         }},
    };
    // What the lights' reach left below the grid gives way to the legend.
    for (int y = legendTop - margin / 2; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.set(x, y, backgroundColor.r, backgroundColor.g, backgroundColor.b);
    static_assert(sizeof entries / sizeof entries[0] == legendEntries,
                  "the picture's height counts the legend's entries");
    const TextPainter text(12);
    const int perRow = image.width / legendColumn;
    int i = 0;
    for (const auto& entry : entries) {
        // Fills row by row: with four a row, entry 5 goes to column 1 of row 1, at x = 32 + 170
        // and 22 pixels below legendTop.
        const int x = margin + (i % perRow) * legendColumn;
        const int y = legendTop + (i / perRow) * legendRow;
        // The widest swatch, the route's line, ends 20.5 pixels from x, short of the text at 26.
        entry.swatch(glm::vec2(x + 10.0f, y + 8.0f));
        text.paint(image, x + 26, y + 12, entry.label, textColor.r, textColor.g, textColor.b);
        ++i;
    }
    // i now holds the number of entries, so this rounds up to the rows used, as the constructor
    // did. The 8 is the gap counted in the height, and 12 brings the text down into its line.
    int y = legendTop + ((i + perRow - 1) / perRow) * legendRow + 8 + 12;
    if (warnings.empty())
        text.paint(image, margin, y, "no warnings", textColor.r, textColor.g, textColor.b);
    // y moves on with each warning and is left at the next free line, where the note about the
    // rest goes: 30 warnings give 24 lines and "and 6 more".
    for (size_t w = 0; w < warnings.size() && w < warningsShown; ++w, y += warningRow)
        text.paint(image, margin, y, warnings[w], warningColor.r, warningColor.g, warningColor.b);
    if (warnings.size() > warningsShown)
        text.paint(image, margin, y,
                   "and " + std::to_string(warnings.size() - warningsShown) + " more; level-info prints them all",
                   warningColor.r, warningColor.g, warningColor.b);
}
