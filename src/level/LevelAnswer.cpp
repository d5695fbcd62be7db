// The level answer's bytes: little-endian integers, floats as their IEEE bits, texts and lists after their lengths.
#include "level/LevelAnswer.h"

#include "level/LevelCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace level {

namespace {

#if defined(__GLIBCXX__) && UINTPTR_MAX == UINT64_MAX
// A field added to the description needs its place in the answer as well, or the programs would go without it: these
// are the sizes that the answer was written for, on this standard library.
static_assert(sizeof(LevelDescription) == 528 && sizeof(MaterialEntry) == 136 && sizeof(ModelEntry) == 168 &&
                  sizeof(PieceModels) == 128 && sizeof(TileEntry) == 40 && sizeof(PropEntry) == 104 &&
                  sizeof(Rotation) == 16 && sizeof(TorchEntry) == 56 && sizeof(FireballCorner) == 36 &&
                  sizeof(FireballEntry) == 80 && sizeof(MessageText) == 40 && sizeof(MessageEntry) == 40 &&
                  sizeof(StartEntry) == 20 && sizeof(RouteEntry) == 40,
              "the level description changed: give each new field its place in the answer, then the sizes here");
#endif

constexpr size_t unbounded = std::numeric_limits<size_t>::max();
constexpr uint8_t pieceChoices = 6;
constexpr uint8_t correctionChoices = 5;
constexpr uint8_t blockingChoices = 6;
constexpr uint8_t commandChoices = static_cast<uint8_t>(std::size(LevelCheck::commandNames));

class Writer {
public:
    std::string bytes;

    void u8(uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void u32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<uint8_t>(value >> shift));
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void f32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void flag(bool value) { u8(value ? 1 : 0); }
    void text(const std::string& value)
    {
        u32(static_cast<uint32_t>(value.size()));
        bytes += value;
    }
    void point(const glm::vec3& value)
    {
        for (int i = 0; i < 3; ++i)
            f32(value[i]);
    }
    void cell(const Cell& value)
    {
        i32(value.column);
        i32(value.row);
    }
    void count(size_t value) { u32(static_cast<uint32_t>(value)); }
    void lines(const std::vector<std::string>& values)
    {
        count(values.size());
        for (const std::string& value : values)
            text(value);
    }
};

// Reads in order and fails once: after the first problem every read gives zero and every count none, so that the
// decoding runs to its end without a check after each field.
class Reader {
public:
    Reader(const std::string& answer, size_t start) : bytes(answer), at(start) {}

    const char* section = "the header";
    std::string problem;

    bool ok() const { return problem.empty(); }
    bool atEnd() const { return at == bytes.size(); }
    void fail(const std::string& what)
    {
        if (ok())
            problem = what + " in " + section;
        at = bytes.size();
    }

    uint8_t u8() { return need(1) ? static_cast<uint8_t>(bytes[at++]) : 0; }
    uint32_t u32()
    {
        if (!need(4))
            return 0;
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= uint32_t{static_cast<uint8_t>(bytes[at++])} << shift;
        return value;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32()
    {
        const uint32_t bits = u32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            return value;
        fail("a number that is not finite");
        return 0.0f;
    }
    bool flag()
    {
        const uint8_t value = u8();
        if (value > 1)
            fail("a flag of " + std::to_string(value) + ", neither 0 nor 1");
        return value == 1;
    }
    uint8_t choice(uint8_t choices)
    {
        const uint8_t value = u8();
        if (value < choices)
            return value;
        fail("a choice of " + std::to_string(value) + " out of its range 0 to " + std::to_string(choices - 1));
        return 0;
    }
    std::string text()
    {
        const uint32_t length = u32();
        if (!need(length))
            return {};
        std::string value = bytes.substr(at, length);
        at += length;
        return value;
    }
    glm::vec3 point()
    {
        glm::vec3 value;
        for (int i = 0; i < 3; ++i)
            value[i] = f32();
        return value;
    }
    Cell cell()
    {
        Cell value;
        value.column = i32();
        value.row = i32();
        return value;
    }
    // A list's length, refused where a level may hold fewer, or where even its smallest entries would not fit in the
    // bytes left, so that no count makes room for more than the answer holds.
    size_t count(size_t smallestEntry, size_t most)
    {
        const uint32_t value = u32();
        if (value > most)
            fail(std::to_string(value) + " entries, more than the " + std::to_string(most) + " a level may hold,");
        else if (value > (bytes.size() - at) / smallestEntry)
            fail("a count of " + std::to_string(value) + " past the answer's end");
        return ok() ? value : 0;
    }
    std::vector<std::string> lines()
    {
        std::vector<std::string> values(count(4, unbounded));
        for (std::string& value : values)
            value = text();
        return values;
    }

private:
    bool need(size_t length)
    {
        if (ok() && bytes.size() - at >= length)
            return true;
        fail("an end before the answer's end");
        return false;
    }

    const std::string& bytes;
    size_t at;
};

void encodeDescription(Writer& out, const LevelDescription& level)
{
    out.text(level.name);
    out.text(level.textHash);
    out.count(level.materials.size());
    for (const MaterialEntry& material : level.materials) {
        out.text(material.name);
        out.text(material.diffuse);
        out.text(material.normal);
        out.text(material.specular);
        out.i32(material.line);
    }
    out.count(level.models.size());
    for (const ModelEntry& model : level.models) {
        out.text(model.name);
        out.text(model.path);
        out.text(model.mesh);
        out.text(model.material);
        out.text(model.failure);
        out.i32(model.stage);
        out.i32(model.line);
    }
    for (const std::string* name : {&level.pieceModels.wall, &level.pieceModels.floor, &level.pieceModels.ceiling,
                                    &level.pieceModels.pillar})
        out.text(*name);
    out.count(level.tiles.size());
    for (const TileEntry& tile : level.tiles) {
        out.cell(tile.cell);
        out.count(tile.pieces.size());
        for (const Piece piece : tile.pieces)
            out.u8(static_cast<uint8_t>(piece));
        out.flag(tile.piecesStated);
        out.flag(tile.linksNextRow);
        out.i32(tile.line);
    }
    out.count(level.props.size());
    for (const PropEntry& prop : level.props) {
        out.text(prop.model);
        out.cell(prop.cell);
        out.point(prop.point);
        out.count(prop.rotations.size());
        for (const Rotation& rotation : prop.rotations) {
            out.f32(rotation.degrees);
            out.point(rotation.axis);
        }
        out.f32(prop.scale);
        out.u8(static_cast<uint8_t>(prop.correction));
        out.f32(prop.correctionDegrees);
        out.u8(static_cast<uint8_t>(prop.blocks));
        out.i32(prop.line);
    }
    out.count(level.torches.size());
    for (const TorchEntry& torch : level.torches) {
        out.point(torch.position);
        out.point(torch.color);
        out.f32(torch.power);
        out.flag(torch.flickers);
        out.flag(torch.hasFlame);
        out.point(torch.flame);
        out.cell(torch.cell);
        out.i32(torch.line);
    }
    const FireballEntry& fireball = level.fireball;
    out.flag(fireball.present);
    out.count(fireball.corners.size());
    for (const FireballCorner& corner : fireball.corners) {
        out.point(corner.position);
        out.point(corner.flameDrift);
        out.point(corner.smokeDrift);
    }
    out.point(fireball.lightStart);
    out.point(fireball.color);
    out.f32(fireball.power);
    out.f32(fireball.shadowFromX);
    out.cell(fireball.cell);
    out.i32(fireball.line);
    out.count(level.messages.size());
    for (const MessageEntry& message : level.messages) {
        out.cell(message.cell);
        out.count(message.texts.size());
        for (const MessageText& text : message.texts) {
            out.text(text.text);
            out.i32(text.y);
        }
        out.i32(message.line);
    }
    out.flag(level.start.present);
    out.cell(level.start.cell);
    out.i32(level.start.facing);
    out.i32(level.start.line);
    out.flag(level.route.present);
    out.count(level.route.commands.size());
    for (const int32_t command : level.route.commands)
        out.u8(static_cast<uint8_t>(command));
    out.flag(level.route.runsByDefault);
    out.i32(level.route.line);
    out.point(level.glitterStart);
}

// Each list is bounded by what the check lets a level hold, or by the answer's own length where the check sets none.
void decodeDescription(Reader& in, LevelDescription& level)
{
    in.section = "the name";
    level.name = in.text();
    level.textHash = in.text();
    in.section = "the materials";
    level.materials.resize(in.count(20, LevelAnswer::mostNamed));
    for (MaterialEntry& material : level.materials) {
        material.name = in.text();
        material.diffuse = in.text();
        material.normal = in.text();
        material.specular = in.text();
        material.line = in.i32();
    }
    in.section = "the models";
    level.models.resize(in.count(28, LevelAnswer::mostNamed));
    for (ModelEntry& model : level.models) {
        model.name = in.text();
        model.path = in.text();
        model.mesh = in.text();
        model.material = in.text();
        model.failure = in.text();
        model.stage = in.i32();
        model.line = in.i32();
    }
    in.section = "the piece models";
    for (std::string* name : {&level.pieceModels.wall, &level.pieceModels.floor, &level.pieceModels.ceiling,
                              &level.pieceModels.pillar})
        *name = in.text();
    in.section = "the tiles";
    const size_t gridCells = static_cast<size_t>(LevelCheck::gridSize) * LevelCheck::gridSize;
    level.tiles.resize(in.count(18, gridCells));
    for (TileEntry& tile : level.tiles) {
        tile.cell = in.cell();
        tile.pieces.resize(in.count(1, LevelCheck::tileInstances));
        for (Piece& piece : tile.pieces)
            piece = static_cast<Piece>(in.choice(pieceChoices));
        tile.piecesStated = in.flag();
        tile.linksNextRow = in.flag();
        tile.line = in.i32();
    }
    in.section = "the props";
    level.props.resize(in.count(42, LevelCheck::levelMeshes));
    for (PropEntry& prop : level.props) {
        prop.model = in.text();
        prop.cell = in.cell();
        prop.point = in.point();
        prop.rotations.resize(in.count(16, unbounded));
        for (Rotation& rotation : prop.rotations) {
            rotation.degrees = in.f32();
            rotation.axis = in.point();
        }
        prop.scale = in.f32();
        prop.correction = static_cast<Correction>(in.choice(correctionChoices));
        prop.correctionDegrees = in.f32();
        prop.blocks = static_cast<Blocks>(in.choice(blockingChoices));
        prop.line = in.i32();
    }
    in.section = "the torches";
    level.torches.resize(in.count(54, LevelCheck::lights));
    for (TorchEntry& torch : level.torches) {
        torch.position = in.point();
        torch.color = in.point();
        torch.power = in.f32();
        torch.flickers = in.flag();
        torch.hasFlame = in.flag();
        torch.flame = in.point();
        torch.cell = in.cell();
        torch.line = in.i32();
    }
    in.section = "the fireball";
    FireballEntry& fireball = level.fireball;
    fireball.present = in.flag();
    fireball.corners.resize(in.count(36, 4));
    for (FireballCorner& corner : fireball.corners) {
        corner.position = in.point();
        corner.flameDrift = in.point();
        corner.smokeDrift = in.point();
    }
    fireball.lightStart = in.point();
    fireball.color = in.point();
    fireball.power = in.f32();
    fireball.shadowFromX = in.f32();
    fireball.cell = in.cell();
    fireball.line = in.i32();
    in.section = "the messages";
    level.messages.resize(in.count(16, unbounded));
    for (MessageEntry& message : level.messages) {
        message.cell = in.cell();
        message.texts.resize(in.count(8, unbounded));
        for (MessageText& text : message.texts) {
            text.text = in.text();
            text.y = in.i32();
        }
        message.line = in.i32();
    }
    in.section = "the start";
    level.start.present = in.flag();
    level.start.cell = in.cell();
    level.start.facing = in.i32();
    level.start.line = in.i32();
    in.section = "the route";
    level.route.present = in.flag();
    level.route.commands.resize(in.count(1, LevelCheck::routeCommands));
    for (int32_t& command : level.route.commands)
        command = in.choice(commandChoices);
    level.route.runsByDefault = in.flag();
    level.route.line = in.i32();
    in.section = "the glitter";
    level.glitterStart = in.point();
}

} // namespace

std::string LevelAnswer::encode() const
{
    Writer out;
    out.bytes.assign(magic, sizeof magic);
    out.u32(version);
    out.u32(0);
    out.lines(errors);
    out.lines(warnings);
    out.flag(described);
    if (described)
        encodeDescription(out, description);
    // The length of what follows the header, known only now.
    const uint32_t length = static_cast<uint32_t>(out.bytes.size() - headerBytes);
    for (int i = 0; i < 4; ++i)
        out.bytes[8 + i] = static_cast<char>(length >> (8 * i));
    return out.bytes;
}

bool LevelAnswer::decode(const std::string& bytes, const std::string& file, std::string& problem)
{
    *this = LevelAnswer();
    if (bytes.size() > largestBytes) {
        problem = std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(largestBytes >> 20) +
                  " MiB an answer may take";
        return false;
    }
    if (bytes.size() < headerBytes || bytes.compare(0, sizeof magic, magic, sizeof magic) != 0) {
        problem = "no level answer: its first bytes are no header";
        return false;
    }
    Reader in(bytes, sizeof magic);
    const uint32_t givenVersion = in.u32();
    const uint32_t length = in.u32();
    if (givenVersion != version) {
        problem = "version " + std::to_string(givenVersion) + ", not " + std::to_string(version);
        return false;
    }
    if (length != bytes.size() - headerBytes) {
        problem = std::to_string(bytes.size() - headerBytes) + " bytes after the header, which says " +
                  std::to_string(length);
        return false;
    }
    in.section = "the lines";
    errors = in.lines();
    warnings = in.lines();
    in.section = "the answer";
    described = in.flag();
    if (in.ok() && described != errors.empty())
        in.fail(described ? "a description beside errors" : "neither a description nor an error");
    if (described)
        decodeDescription(in, description);
    description.file = file;
    in.section = "the answer";
    if (in.ok() && !in.atEnd())
        in.fail("bytes after the end");
    problem = in.problem;
    if (!in.ok())
        *this = LevelAnswer();
    return in.ok();
}

} // namespace level
