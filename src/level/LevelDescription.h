// What a level file says, as plain data: the game builds its tiles, props, lights and route from this alone.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace level {

// A cell of the grid: columns run along +X, rows along +Z, one tile spacing apart.
struct Cell {
    int32_t column = 0;
    int32_t row = 0;
};

inline bool operator==(const Cell& a, const Cell& b)
{
    return a.column == b.column && a.row == b.row;
}

// What a tile is made of, added in its order; each wall brings the pillar of one corner of its side.
enum class Piece { floor, ceiling, wallPlusX, wallMinusX, wallPlusZ, wallMinusZ };

struct TileEntry {
    Cell cell;
    // In the order they are added, which is also the order the renderer draws them in.
    std::vector<Piece> pieces;
    // Set when the file listed the pieces itself; otherwise they were derived from the neighbours.
    bool piecesStated = false;
    // Without the link the cell lookup cannot go down from this tile to the next row.
    bool linksNextRow = true;
    // The line of the file that made or changed the tile: the tile entry's, or the map's for a tile only on the map.
    int32_t line = 0;
};

struct MaterialEntry {
    std::string name;
    std::string diffuse;
    std::string normal;
    std::string specular;
    int32_t line = 0;
};

struct ModelEntry {
    // The name props and the tile pieces use.
    std::string name;
    std::string path;
    // The model file's record to read, which also names the mesh.
    std::string mesh;
    std::string material;
    // Printed as it is when the model cannot be read.
    std::string failure;
    // Models of one stage are read, and their materials made, together; stages go in the order of the list.
    int32_t stage = 1;
    int32_t line = 0;
};

// The models every tile's pieces are made of, by model name.
struct PieceModels {
    std::string wall = "wall";
    std::string floor = "floor";
    std::string ceiling = "ceiling";
    std::string pillar = "pillar";
};

// One of the placement table's fixed corrections, for props that must stand exactly as the built-in ones do.
enum class Correction { none, portcullis, torchHolder, torch, standing };

// What a prop stops in the free walk: nothing, the side of its tile it closes, as a gate does, or the whole tile.
enum class Blocks { nothing, sidePlusX, sideMinusX, sidePlusZ, sideMinusZ, tile };

struct Rotation {
    float degrees = 0.0f;
    glm::vec3 axis = glm::vec3(0.0f, 1.0f, 0.0f);
};

struct PropEntry {
    std::string model;
    Cell cell;
    // From the tile's centre on the floor.
    glm::vec3 point = glm::vec3(0.0f);
    // Without a correction: the rotations in their order, then the scale, then the point.
    std::vector<Rotation> rotations;
    float scale = 0.01f;
    Correction correction = Correction::none;
    // The wall turn of a torch holder's correction, the lean of a torch's.
    float correctionDegrees = 0.0f;
    Blocks blocks = Blocks::nothing;
    int32_t line = 0;
};

// A torch on a wall: a flickering or steady point light, with a flame drawn where one is given.
struct TorchEntry {
    glm::vec3 position = glm::vec3(0.0f);
    // 0 to 1 a channel.
    glm::vec3 color = glm::vec3(1.0f);
    float power = 1.0f;
    bool flickers = true;
    bool hasFlame = false;
    glm::vec3 flame = glm::vec3(0.0f);
    // The tile the torch belongs to, for the check and the plan.
    Cell cell;
    int32_t line = 0;
};

// Where the fireball turns, and the drifts its flame and its smoke take from there.
struct FireballCorner {
    glm::vec3 position = glm::vec3(0.0f);
    glm::vec3 flameDrift = glm::vec3(0.0f);
    glm::vec3 smokeDrift = glm::vec3(0.0f);
};

// How an emitter's particles are laid over what lies behind them.
enum class Blend { alpha, additive };

// The look of one of the fireball's emitters: its picture and the number, size and life of its particles.
struct EmitterSettings {
    std::string texture;
    // The picture is an atlas of this many cells a side; each particle shows one whole cell.
    float atlasDivisions = 1.0f;
    // Made at once at the start; then, every interval, the population is topped up towards the most.
    int32_t batchSize = 0;
    float emitInterval = 0.0f;
    int32_t maxParticles = 0;
    glm::vec2 minSize = glm::vec2(0.0f);
    glm::vec2 maxSize = glm::vec2(0.0f);
    float lifetime = 0.0f;
    float transparency = 1.0f;
    // A particle starts up to this far from the emitter along each axis.
    glm::vec3 spread = glm::vec3(0.0f);
    Blend blend = Blend::alpha;
};

// The fireball that circles a rectangle: it starts at the first corner and turns at each corner in the list's order.
struct FireballEntry {
    bool present = false;
    std::vector<FireballCorner> corners;
    // The light's place before the first frame moves it onto the flame.
    glm::vec3 lightStart = glm::vec3(0.0f);
    glm::vec3 color = glm::vec3(1.0f);
    float power = 1.0f;
    // From this X on, the fireball casts the shadows instead of the first torch.
    float shadowFromX = 0.0f;
    // The flame's and the smoke's looks, which no level file gives yet, in the order of EmitterSettings: picture,
    // atlas divisions; batch, interval, most particles; smallest and largest size; lifetime, transparency; spread;
    // blend.
    EmitterSettings flame{"assets/texture/torch_flame.png", 4.0f, 50, 0.1f, 100, glm::vec2(0.2f), glm::vec2(0.4f),
                          0.3f, 0.5f, glm::vec3(0.06f), Blend::additive};
    EmitterSettings smoke{"assets/texture/smoke_01.png", 1.0f, 35, 0.1f, 50, glm::vec2(0.03f), glm::vec2(0.06f),
                          0.3f, 0.6f, glm::vec3(0.08f), Blend::alpha};
    Cell cell;
    int32_t line = 0;
};

// The spell's light, which no level file gives yet: it waits unlit at its start until the first spell, then
// follows the eye at its power while the spell lasts.
struct SpellLightEntry {
    glm::vec3 start = glm::vec3(0.0f, 1.8f, 0.0f);
    glm::vec3 color = glm::vec3(1.0f, 200.0f / 255.0f, 200.0f / 255.0f);
    float power = 4.5f;
    glm::vec4 auxiliary = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
};

struct MessageText {
    std::string text;
    // Pixels from the top of the 1280 x 800 window.
    int32_t y = 640;
};

// The texts a tile shows on arrival; a message without texts shows nothing and does not block the player.
struct MessageEntry {
    Cell cell;
    std::vector<MessageText> texts;
    int32_t line = 0;
};

struct StartEntry {
    bool present = false;
    Cell cell;
    // The eye's yaw in degrees, a multiple of 90; 0 looks along +Z, toward the next row.
    int32_t facing = 0;
    int32_t line = 0;
};

struct RouteEntry {
    bool present = false;
    // The commands' codes (level::Command), in the order they are queued.
    std::vector<int32_t> commands;
    // Whether the program walks the route when no option says otherwise.
    bool runsByDefault = false;
    int32_t line = 0;
};

struct LevelDescription {
    std::string name;
    // The file it was read from, as given.
    std::string file;
    std::vector<MaterialEntry> materials;
    std::vector<ModelEntry> models;
    PieceModels pieceModels;
    // In row-major order, the order of the tiles' next links.
    std::vector<TileEntry> tiles;
    std::vector<PropEntry> props;
    // In the order of the light list: the first casts the shadows, the spell light comes second.
    std::vector<TorchEntry> torches;
    FireballEntry fireball;
    std::vector<MessageEntry> messages;
    StartEntry start;
    RouteEntry route;
    SpellLightEntry spellLight;
    // Where the spell's glitter waits until the first spell.
    glm::vec3 glitterStart = glm::vec3(0.0f, 1.0f, 0.8f);
    // The hash of the file's text, as LevelFile::hashText gives it.
    std::string textHash;
};

} // namespace level
