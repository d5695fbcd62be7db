// A level drawn from above, its marks explained by a legend with the level's warnings under it.
#pragma once

#include "image/Color.h"
#include "level/LevelDescription.h"
#include "picture/Picture.h"

#include <glm/vec2.hpp>
#include <string>
#include <vector>

class PlanPicture {
public:
    // Pixels a cell takes when the level is small enough; larger levels get fewer, down to smallestCell.
    static constexpr int cellPixels = 48;
    static constexpr int smallestCell = 6;
    // The grid's longest side at most, so that no level makes a picture that cannot be held.
    static constexpr int largestGrid = 4096;

    // The colours a test can look for, each drawn opaque at the middle of its mark.
    static const Color floorColor;
    static const Color wallColor;
    static const Color statedWallColor;
    static const Color pillarColor;
    static const Color propColor;
    static const Color messageColor;
    static const Color startColor;
    static const Color routeColor;
    static const Color blockedColor;
    static const Color backgroundColor;

    PlanPicture(const level::LevelDescription& level, const std::vector<std::string>& warnings);

    // Empty when the plan is drawn; otherwise why it could not be.
    const std::string& problem() const { return whyNot; }
    const Picture& picture() const { return image; }
    // Pixels of one cell on this plan.
    int cell() const { return cellSize; }
    // Where a point of the world's floor (x, z) lands on the plan.
    glm::vec2 pixelOf(float x, float z) const;
    glm::vec2 centreOf(const level::Cell& cell) const;

private:
    void drawTiles(const level::LevelDescription& level);
    void drawLights(const level::LevelDescription& level);
    void drawProps(const level::LevelDescription& level);
    void drawMessages(const level::LevelDescription& level);
    void drawRoute(const level::LevelDescription& level);
    void drawStart(const level::LevelDescription& level);
    void drawLegend(const std::vector<std::string>& warnings, int top);

    std::string whyNot;
    Picture image;
    int cellSize = cellPixels;
    level::Cell low;
    int gridColumns = 1;
    int gridRows = 1;
    int left = 0;
    int top = 0;
};
