// The level answer's bytes: little-endian integers, floats as their IEEE bits, texts and lists after their lengths.
#include "level/LevelAnswer.h"

#include "level/Command.h"
#include "level/LevelCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace level {

namespace {

#if defined(__GLIBCXX__) && UINTPTR_MAX == UINT64_MAX
// A field added to the description needs its place in the answer as well, or the programs would go without it: these
// are the sizes that the answer was written for, on this standard library. The fireball's emitters and the spell
// light are not sent while no level file gives them; both sides hold the description's defaults for them.
static_assert(sizeof(LevelDescription) == 744 && sizeof(MaterialEntry) == 136 && sizeof(ModelEntry) == 168 &&
                  sizeof(PieceModels) == 128 && sizeof(TileEntry) == 40 && sizeof(PropEntry) == 104 &&
                  sizeof(Rotation) == 16 && sizeof(TorchEntry) == 56 && sizeof(FireballCorner) == 36 &&
                  sizeof(FireballEntry) == 256 && sizeof(EmitterSettings) == 88 && sizeof(SpellLightEntry) == 44 &&
                  sizeof(MessageText) == 40 && sizeof(MessageEntry) == 40 && sizeof(StartEntry) == 20 &&
                  sizeof(RouteEntry) == 40,
              "the level description changed: give each new field its place in the answer, then the sizes here");
#endif

constexpr size_t unbounded = std::numeric_limits<size_t>::max();
constexpr uint8_t pieceChoices = 6;
constexpr uint8_t correctionChoices = 5;
constexpr uint8_t blockingChoices = 6;
constexpr uint8_t commandChoices = static_cast<uint8_t>(routeCommandCount);

// Writes each field as the one list of fields below names it.
class Writer {
public:
    std::string bytes;

    void section(const char*) {}
    void u8(uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void u32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<uint8_t>(value >> shift));
    }
    void integer(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void number(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void flag(bool value) { u8(value ? 1 : 0); }
    template <typename Choice>
    void choice(Choice value, uint8_t)
    {
        u8(static_cast<uint8_t>(value));
    }
    void text(const std::string& value)
    {
        u32(static_cast<uint32_t>(value.size()));
        bytes += value;
    }
    template <typename Entry, typename Each>
    void list(const std::vector<Entry>& entries, size_t, size_t, Each each)
    {
        u32(static_cast<uint32_t>(entries.size()));
        for (const Entry& entry : entries)
            each(entry);
    }
};

// Reads the fields in the same order and fails once: after the first problem every read gives zero and every list
// none, so that the decoding runs to its end without a check after each field.
class Reader {
public:
    Reader(const std::string& answer, size_t start) : bytes(answer), at(start) {}

    std::string problem;

    bool ok() const { return problem.empty(); }
    bool atEnd() const { return at == bytes.size(); }
    void section(const char* name) { where = name; }
    void fail(const std::string& what)
    {
        if (ok())
            problem = what + " in " + where;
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
    void integer(int32_t& value) { value = static_cast<int32_t>(u32()); }
    void number(float& value)
    {
        const uint32_t bits = u32();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            fail("a number that is not finite");
            value = 0.0f;
        }
    }
    void flag(bool& value)
    {
        const uint8_t given = u8();
        if (given > 1)
            fail("a flag of " + std::to_string(given) + ", neither 0 nor 1");
        value = given == 1;
    }
    template <typename Choice>
    void choice(Choice& value, uint8_t choices)
    {
        const uint8_t given = u8();
        if (given >= choices)
            fail("a choice of " + std::to_string(given) + " out of its range 0 to " + std::to_string(choices - 1));
        value = static_cast<Choice>(given < choices ? given : 0);
    }
    void text(std::string& value)
    {
        const uint32_t length = u32();
        if (!need(length))
            return;
        value = bytes.substr(at, length);
        at += length;
    }
    // A list's length is refused where a level may hold fewer, or where even its smallest entries would not fit in
    // the bytes left, so that no count makes room for more than the answer holds.
    template <typename Entry, typename Each>
    void list(std::vector<Entry>& entries, size_t smallestEntry, size_t most, Each each)
    {
        const uint32_t count = u32();
        if (count > most)
            fail(std::to_string(count) + " entries, more than the " + std::to_string(most) + " a level may hold,");
        else if (count > (bytes.size() - at) / smallestEntry)
            fail("a count of " + std::to_string(count) + " past the answer's end");
        entries.resize(ok() ? count : 0);
        for (Entry& entry : entries)
            each(entry);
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
    const char* where = "the header";
};

template <typename Io, typename Point>
void point(Io& io, Point& value)
{
    for (int i = 0; i < 3; ++i)
        io.number(value[i]);
}

template <typename Io, typename Cell>
void cell(Io& io, Cell& value)
{
    io.integer(value.column);
    io.integer(value.row);
}

template <typename Io, typename Lines>
void lines(Io& io, Lines& values)
{
    io.list(values, 4, unbounded, [&](auto& line) { io.text(line); });
}

// The one list of the description's fields, in the answer's order, for the writer and the reader alike. Each list
// is bounded by what the check lets a level hold, or by the answer's own length where the check sets no bound; its
// smallest entry is counted in bytes.
template <typename Io, typename Level>
void transfer(Io& io, Level& level)
{
    io.section("the name");
    io.text(level.name);
    io.text(level.textHash);
    io.section("the materials");
    io.list(level.materials, 20, LevelAnswer::mostNamed, [&](auto& material) {
        io.text(material.name);
        io.text(material.diffuse);
        io.text(material.normal);
        io.text(material.specular);
        io.integer(material.line);
    });
    io.section("the models");
    io.list(level.models, 28, LevelAnswer::mostNamed, [&](auto& model) {
        io.text(model.name);
        io.text(model.path);
        io.text(model.mesh);
        io.text(model.material);
        io.text(model.failure);
        io.integer(model.stage);
        io.integer(model.line);
    });
    io.section("the piece models");
    io.text(level.pieceModels.wall);
    io.text(level.pieceModels.floor);
    io.text(level.pieceModels.ceiling);
    io.text(level.pieceModels.pillar);
    io.section("the tiles");
    const size_t gridCells = static_cast<size_t>(LevelCheck::gridSize) * LevelCheck::gridSize;
    io.list(level.tiles, 18, gridCells, [&](auto& tile) {
        cell(io, tile.cell);
        io.list(tile.pieces, 1, LevelCheck::tileInstances, [&](auto& piece) { io.choice(piece, pieceChoices); });
        io.flag(tile.piecesStated);
        io.flag(tile.linksNextRow);
        io.integer(tile.line);
    });
    io.section("the props");
    io.list(level.props, 42, LevelCheck::levelMeshes, [&](auto& prop) {
        io.text(prop.model);
        cell(io, prop.cell);
        point(io, prop.point);
        io.list(prop.rotations, 16, unbounded, [&](auto& rotation) {
            io.number(rotation.degrees);
            point(io, rotation.axis);
        });
        io.number(prop.scale);
        io.choice(prop.correction, correctionChoices);
        io.number(prop.correctionDegrees);
        io.choice(prop.blocks, blockingChoices);
        io.integer(prop.line);
    });
    io.section("the torches");
    io.list(level.torches, 54, LevelCheck::lights, [&](auto& torch) {
        point(io, torch.position);
        point(io, torch.color);
        io.number(torch.power);
        io.flag(torch.flickers);
        io.flag(torch.hasFlame);
        point(io, torch.flame);
        cell(io, torch.cell);
        io.integer(torch.line);
    });
    io.section("the fireball");
    auto& fireball = level.fireball;
    io.flag(fireball.present);
    io.list(fireball.corners, 36, 4, [&](auto& corner) {
        point(io, corner.position);
        point(io, corner.flameDrift);
        point(io, corner.smokeDrift);
    });
    point(io, fireball.lightStart);
    point(io, fireball.color);
    io.number(fireball.power);
    io.number(fireball.shadowFromX);
    cell(io, fireball.cell);
    io.integer(fireball.line);
    io.section("the messages");
    io.list(level.messages, 16, unbounded, [&](auto& message) {
        cell(io, message.cell);
        io.list(message.texts, 8, unbounded, [&](auto& text) {
            io.text(text.text);
            io.integer(text.y);
        });
        io.integer(message.line);
    });
    io.section("the start");
    io.flag(level.start.present);
    cell(io, level.start.cell);
    io.integer(level.start.facing);
    io.integer(level.start.line);
    io.section("the route");
    io.flag(level.route.present);
    io.list(level.route.commands, 1, LevelCheck::routeCommands,
            [&](auto& command) { io.choice(command, commandChoices); });
    io.flag(level.route.runsByDefault);
    io.integer(level.route.line);
    io.section("the glitter");
    point(io, level.glitterStart);
}

} // namespace

std::string LevelAnswer::encode() const
{
    Writer out;
    out.bytes.assign(magic, sizeof magic);
    out.u32(version);
    out.u32(0);
    lines(out, errors);
    lines(out, warnings);
    out.flag(described);
    if (described)
        transfer(out, description);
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
    in.section("the lines");
    lines(in, errors);
    lines(in, warnings);
    in.section("the answer");
    in.flag(described);
    if (in.ok() && described != errors.empty())
        in.fail(described ? "a description beside errors" : "neither a description nor an error");
    if (described)
        transfer(in, description);
    description.file = file;
    in.section("the answer");
    if (in.ok() && !in.atEnd())
        in.fail("bytes after the end");
    problem = in.problem;
    if (!in.ok())
        *this = LevelAnswer();
    return in.ok();
}

} // namespace level
