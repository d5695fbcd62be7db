// The lines of level-info, in the order of the level's own lists.
#include "LevelReport.h"

#include "game/RouteWalk.h"

#include "base/PrintableText.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// Turns a level description into plain text on a stream, one line for each thing listed. The
// public print calls one helper for each section, from the tiles to the route, and ends with the
// warnings. The helpers share no state: each reads the level and writes straight to the stream, so
// the order of the calls in print is the order of the text. Names, message texts and warnings pass
// through printableText on the way out.
std::string number(double value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: a float 0.1 prints as 0.1 although
    // its double is 0.10000000149, and 1234567 prints as 1.23457e+06.
    snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string point(const glm::vec3& p)
{
    return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
}

// The default answers for every value without a case, none included; printProps asks only when
// there is a correction, so none does not reach it from there.
const char* correctionName(level::Correction correction)
{
    switch (correction) {
    case level::Correction::portcullis:
        return "as a portcullis";
    case level::Correction::torchHolder:
        return "as a torch holder";
    case level::Correction::torch:
        return "as a torch";
    default:
        return "standing";
    }
}

void printTiles(const level::LevelDescription& level, std::ostream& out)
{
    if (level.tiles.empty()) {
        out << "tiles: none\n";
        return;
    }
    // Both corners begin at the first tile, not at zero, so that a level away from the origin gets
    // its true range; this needs the check for an empty list above. Tiles at (2, 5) and (4, 1)
    // give columns 2 to 4 and rows 1 to 5.
    level::Cell low = level.tiles.front().cell;
    level::Cell high = low;
    for (const level::TileEntry& tile : level.tiles) {
        low = {std::min(low.column, tile.cell.column), std::min(low.row, tile.cell.row)};
        high = {std::max(high.column, tile.cell.column), std::max(high.row, tile.cell.row)};
    }
    out << "tiles: " << level.tiles.size() << ", columns " << low.column << " to " << high.column << ", rows "
        << low.row << " to " << high.row << "\n";
    for (const level::TileEntry& tile : level.tiles) {
        out << "tile " << LevelReport::cellName(tile.cell) << ":";
        const char* separator = " ";
        for (const level::Piece piece : tile.pieces) {
            out << separator << LevelReport::pieceName(piece);
            separator = ", ";
        }
        out << (tile.piecesStated ? "; pieces as the file gives them" : "; walls from the neighbours")
            << (tile.linksNextRow ? "" : "; no link to the next row") << "\n";
    }
}

void printProps(const level::LevelDescription& level, std::ostream& out)
{
    for (const level::PropEntry& prop : level.props) {
        out << "prop " << printableText(prop.model) << " on " << LevelReport::cellName(prop.cell) << " at " << point(prop.point);
        // A corrected prop is described by its correction alone: its rotations are not printed,
        // and degrees follow only for the two torch kinds. Without a correction each rotation is
        // listed in stored order.
        if (prop.correction != level::Correction::none) {
            out << ", placed " << correctionName(prop.correction);
            if (prop.correction == level::Correction::torchHolder || prop.correction == level::Correction::torch)
                out << " turned " << number(prop.correctionDegrees) << " degrees";
        } else {
            for (const level::Rotation& rotation : prop.rotations)
                out << ", turned " << number(rotation.degrees) << " degrees about " << point(rotation.axis);
        }
        out << ", scale " << number(prop.scale) << "\n";
    }
}

// One running number counts torches, spell light and fireball together. Two torches give torch 1,
// spell light 2 and torch 3, and a fireball is then light 4.
void printLights(const level::LevelDescription& level, std::ostream& out)
{
    // The spell light is always the second of the list; the torches fill the places around it.
    int number = 1;
    for (size_t i = 0; i < level.torches.size(); ++i) {
        if (number == 2)
            out << "light " << number++ << ": the spell light, at the eye while the spell lasts\n";
        const level::TorchEntry& torch = level.torches[i];
        // The local counter hides the function of the same name, so the function has to be called
        // as ::number here.
        out << "light " << number++ << ": torch on " << LevelReport::cellName(torch.cell) << " at "
            << point(torch.position) << ", colour " << point(torch.color) << ", power " << ::number(torch.power)
            << ", reach " << ::number(LevelReport::reach(torch.power)) << " m"
            << (torch.flickers ? ", flickers" : ", steady");
        if (torch.hasFlame)
            out << ", flame at " << point(torch.flame);
        out << (i == 0 ? ", casts the shadows" : "") << "\n";
    }
    // With one torch the loop ends before its check can see number at 2, so the spell light is
    // still due here. With two torches number is already 4 and the line is not repeated.
    if (number <= 2)
        out << "light " << number++ << ": the spell light, at the eye while the spell lasts\n";
    const level::FireballEntry& fireball = level.fireball;
    if (!fireball.present)
        return;
    out << "light " << number << ": fireball on " << LevelReport::cellName(fireball.cell) << ", circling";
    for (const level::FireballCorner& corner : fireball.corners)
        out << " " << point(corner.position);
    out << ", colour " << point(fireball.color) << ", power " << ::number(fireball.power) << ", reach "
        << ::number(LevelReport::reach(fireball.power)) << " m, casts the shadows from x "
        << ::number(fireball.shadowFromX) << " on\n";
}

void printMessages(const level::LevelDescription& level, std::ostream& out)
{
    for (const level::MessageEntry& message : level.messages) {
        out << "message on " << LevelReport::cellName(message.cell) << ":";
        if (message.texts.empty())
            out << " no text; it shows nothing and does not stop the player";
        const char* separator = " ";
        for (const level::MessageText& text : message.texts) {
            out << separator << "\"" << printableText(text.text) << "\" at y " << text.y;
            separator = ", ";
        }
        out << "\n";
    }
}

void printStartAndRoute(const level::LevelDescription& level, std::ostream& out)
{
    if (level.start.present)
        out << "start " << LevelReport::cellName(level.start.cell) << ", facing " << level.start.facing
            << " degrees\n";
    else
        out << "start: none\n";
    if (!level.route.present) {
        out << "route: none\n";
        return;
    }
    // The walk is worked out only once a route is known to be there. Its last cell is taken as the
    // end, so cells must not be empty.
    const game::RouteWalk walk(level);
    out << "route: " << level.route.commands.size() << " commands"
        << (level.route.runsByDefault ? ", walked unless --no-route" : ", walked only when asked") << "; "
        << walk.steps.size() << " steps, ending on " << LevelReport::cellName(walk.cells.back()) << "\n";
}

} // namespace

std::string LevelReport::cellName(const level::Cell& cell)
{
    return "(" + std::to_string(cell.column) + ", " + std::to_string(cell.row) + ")";
}

std::string LevelReport::pieceName(level::Piece piece)
{
    // wallMinusZ has no case of its own: the default names it, and would give the same name to a
    // piece added to the enum later.
    switch (piece) {
    case level::Piece::floor:
        return "floor";
    case level::Piece::ceiling:
        return "ceiling";
    case level::Piece::wallPlusX:
        return "wall +X";
    case level::Piece::wallMinusX:
        return "wall -X";
    case level::Piece::wallPlusZ:
        return "wall +Z";
    default:
        return "wall -Z";
    }
}

void LevelReport::print(const level::LevelDescription& level, const std::vector<std::string>& warnings,
                        std::ostream& out)
{
    out << "level " << printableText(level.name) << " (" << printableText(level.file) << ")\n";
    printTiles(level, out);
    printProps(level, out);
    printLights(level, out);
    printMessages(level, out);
    printStartAndRoute(level, out);
    for (const std::string& warning : warnings)
        out << printableText(warning) << "\n";
    // An empty list still gets a line, so the report ends with a statement about warnings either
    // way.
    if (warnings.empty())
        out << "no warnings\n";
}
