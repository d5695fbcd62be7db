// The level's placement of each model, from the same corrections that the generator uses.
#include "ModelPlacement.h"

#include "LevelPlacement.h"
#include "game/Placement.h"
#include "game/Tile.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace game::placement;

// One of the level's single props, at the spot where the level stands it.
ModelPlacement prop(const char* name, const char* file, const glm::mat4& correction, const PropSpot& spot,
                    const char* note)
{
    // The column becomes x and the row y of the tile; levelMatrix() later turns that y into world
    // z.
    return {name, file, correction, spot.point, glm::ivec2(spot.column, spot.row), note};
}

// Builds the table anew on each call. find() and names() both read it, so a new entry is at once
// accepted and listed, in this order.
std::vector<ModelPlacement> placements()
{
    const float half = game::Tile::spacing / 2.0f;
    return {
        {"wall", "dungeon_wall_01.model", levelPlacement::wallCorrection(), {0.0f, 0.0f, -half}, std::nullopt,
         "every tile's walls use it; described as a tile's -Z wall"},
        {"pillar", "dungeon_pillar.model", levelPlacement::pillarCorrection(), {half, game::Tile::pillarTop, -half}, std::nullopt,
         "every wall brings one, hung from the ceiling at a corner; described at a tile's -Z wall"},
        {"floor", "floor.model", glm::mat4(1.0f), glm::vec3(0.0f), std::nullopt, "every tile's floor"},
        {"ceiling", "ceiling.model", glm::mat4(1.0f), glm::vec3(0.0f), std::nullopt, "every tile's ceiling"},
        prop("torch_holder", "torch_holder.model", levelPlacement::torchHolderCorrection(), treasuryTorchHolderSpot,
             "also on the -X wall of tile (2, 1), turned half round"),
        prop("torch", "torch.model", levelPlacement::torchCorrection(), treasuryTorchSpot,
             "also on the -X wall of tile (2, 1), turned the other way; its flame stays where it was"),
        prop("portcullis", "iron_portcullis.model", levelPlacement::portcullisCorrection(), portcullisSpot, ""),
        prop("gold", "gold.model", levelPlacement::goldCorrection(), goldSpot, ""),
        prop("dragon", "dragon_statue.model", levelPlacement::dragonCorrection(), dragonSpot,
             "the plinth is part of the dragon's model, so yours replaces both"),
    };
}

} // namespace

// Moves stored vertices in two steps: the rightmost matrix, correction, acts first, around the
// model's own point, and then the translation carries that point to its place. For tile (1, 5) the
// centre lies at x = spacing and z = 5 * spacing.
glm::mat4 ModelPlacement::levelMatrix() const
{
    const glm::ivec2 at = tile.value_or(glm::ivec2(0, 0));
    const glm::vec3 centre(static_cast<float>(at.x) * game::Tile::spacing, 0.0f,
                           static_cast<float>(at.y) * game::Tile::spacing);
    return glm::translate(glm::mat4(1.0f), centre + point) * correction;
}

// Places all eight corners of the stored box and takes the box around them, because the correction
// can turn or mirror the axes and a stored low corner need not stay low.
std::string ModelPlacement::describe(const glm::vec3& storedLow, const glm::vec3& storedHigh) const
{
    const glm::mat4 level = levelMatrix();
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks one axis: 5 is binary 101, so high x, low y, high z.
        const glm::vec3 stored((corner & 1) ? storedHigh.x : storedLow.x, (corner & 2) ? storedHigh.y : storedLow.y,
                               (corner & 4) ? storedHigh.z : storedLow.z);
        const glm::vec3 placed(level * glm::vec4(stored, 1.0f));
        // The first corner replaces the zeros, which would otherwise pull the level's origin into
        // the box.
        low = corner == 0 ? placed : glm::min(low, placed);
        high = corner == 0 ? placed : glm::max(high, placed);
    }
    // Rounding leaves -0.00 for a point a hair below the floor.
    low = glm::mix(low, glm::vec3(0.0f), glm::lessThan(glm::abs(low), glm::vec3(0.005f)));
    // 0.005 is half the last digit that %.2f prints: -0.003 becomes 0, 0.02 stays. Each component
    // is chosen by itself.
    high = glm::mix(high, glm::vec3(0.0f), glm::lessThan(glm::abs(high), glm::vec3(0.005f)));
    const glm::vec3 size = high - low;
    char line[320];
    const std::string where =
        tile ? "on tile (" + std::to_string(tile->x) + ", " + std::to_string(tile->y) + ")" : "on tile (0, 0)";
    snprintf(line, sizeof line,
             "%.2f m wide (x), %.2f m high (y), %.2f m deep (z); as the %s it stands %s over x %.2f .. %.2f, "
             "y %.2f .. %.2f, z %.2f .. %.2f",
             size.x, size.y, size.z, name.c_str(), where.c_str(), low.x, high.x, low.y, high.y, low.z, high.z);
    return line;
}

// Matches the whole name, case included, and returns a copy, since the table ends with the loop;
// an unknown name gives nullopt.
std::optional<ModelPlacement> ModelPlacement::find(const std::string& name)
{
    for (ModelPlacement& placement : placements())
        if (placement.name == name)
            return placement;
    return std::nullopt;
}

std::string ModelPlacement::names()
{
    std::string list;
    // A separator goes before each name but the first: wall, pillar, floor.
    for (const ModelPlacement& placement : placements())
        list += (list.empty() ? "" : ", ") + placement.name;
    return list;
}
