// level-info's pieces on small hand-made levels: the route's cells, the plan's marks, the report's lines.
#include "LevelReport.h"
#include "PlanFile.h"
#include "PlanPicture.h"
#include "support/BuildPaths.h"
#include "support/RawControls.h"

#include "game/RouteWalk.h"
#include "game/WalkCheck.h"
#include "level/Command.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"
#include "level/LevelTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using level::Piece;

namespace {

// Takes the pieces exactly as listed. These levels are built in memory without the file reader, so
// nothing adds a wall from the neighbours and a test that needs one must name it. With `stated`
// true the plan paints the tile's walls in `statedWallColor`, and the report says the pieces are
// as the file gives them.
level::TileEntry tile(int32_t column, int32_t row, std::vector<Piece> pieces, bool stated = false)
{
    level::TileEntry entry;
    entry.cell = {column, row};
    entry.pieces = std::move(pieces);
    entry.piecesStated = stated;
    return entry;
}

// Gives a level with a name, a file and a start but no tiles, torches or route, so each test adds
// just what it is about. The name and file come back in the report's first line as "level small
// (small.lua)".
level::LevelDescription startingAt(level::Cell cell, int32_t facing)
{
    level::LevelDescription level;
    level.name = "small";
    level.file = "small.lua";
    level.start.present = true;
    level.start.cell = cell;
    level.start.facing = facing;
    return level;
}

// A corridor of three tiles along +X and one tile below its first, the start at the west end looking east along
// the corridor, and a route that walks out through the east wall.
level::LevelDescription corridor()
{
    // The tests below repeat this level's counts and coordinates as literals, so a change here has
    // to be carried into the expected pixels and report lines.
    level::LevelDescription level = startingAt({0, 0}, 270);
    // Tile (0, 0) has no wall on +Z because (0, 1) lies there, and no wall on +X because the
    // corridor goes on. Only (1, 0) is marked as stating its own pieces, which lets one plan show
    // both wall colours.
    level.tiles = {tile(0, 0, {Piece::floor, Piece::ceiling, Piece::wallMinusZ, Piece::wallMinusX}),
                   tile(1, 0, {Piece::floor, Piece::ceiling, Piece::wallMinusZ, Piece::wallPlusZ}, true),
                   tile(2, 0, {Piece::floor, Piece::ceiling, Piece::wallMinusZ, Piece::wallPlusX, Piece::wallPlusZ}),
                   tile(0, 1, {Piece::floor, Piece::ceiling, Piece::wallMinusX, Piece::wallPlusX, Piece::wallPlusZ})};
    level::TorchEntry torch;
    // A world position: tiles are 3 m apart, so x = 3, z = 0 is the middle of tile (1, 0).
    torch.position = glm::vec3(3.0f, 1.8f, 0.0f);
    // Pure red, so the circle of the light's reach can be told from the rest of the plan by its
    // red and green channels.
    torch.color = glm::vec3(1.0f, 0.0f, 0.0f);
    torch.power = 1.0f;
    torch.cell = {1, 0};
    level.torches = {torch};
    // One message with a text and one without, since the plan and the report treat the two
    // differently.
    level.messages = {{{1, 0}, {{"Hello", 640}}, 0}, {{2, 0}, {}, 0}};
    level::PropEntry gold;
    gold.model = "gold";
    gold.cell = {0, 1};
    // Unlike the torch's position, this is measured from the middle of the prop's tile. Tile (0,
    // 1) has its middle at x = 0, z = 3, so the mark is looked for at (0.75, 3) on the plan.
    gold.point = glm::vec3(0.75f, 0.0f, 0.0f);
    level.props = {gold};
    level.route.present = true;
    // From (0, 0) the steps lead to (1, 0), (2, 0) and (3, 0). The last one crosses the +X wall of
    // (2, 0) and ends where there is no tile.
    level.route.commands = {level::Command::Forward, level::Command::Forward, level::Command::Forward};
    return level;
}

// Reads the pixel that contains the point, so fractional positions computed from the cell size can
// be passed straight in. The point has to lie inside the picture.
Color colorAt(const Picture& picture, glm::vec2 at)
{
    const uint8_t* p = picture.pixel(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
    return Color::bytes(p[0], p[1], p[2]);
}

::testing::AssertionResult isColor(const Picture& picture, glm::vec2 at, const Color& expected)
{
    // Compares by the channel that differs most and allows one byte step, because a byte cannot
    // hold every colour exactly: 0.5 stored as 128 reads back as about 0.502, off by 0.002 where
    // 0.0039 is allowed.
    const Color got = colorAt(picture, at);
    const float off =
        std::max({std::fabs(got.r - expected.r), std::fabs(got.g - expected.g), std::fabs(got.b - expected.b)});
    if (off <= 1.0f / 255.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pixel at (" << at.x << ", " << at.y << ") is (" << got.r << ", "
                                         << got.g << ", " << got.b << "), not (" << expected.r << ", " << expected.g
                                         << ", " << expected.b << ")";
}

// Opened as binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, so a caller comparing two files should also check that there is something in them.
std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(RouteWalk, AStepThroughAWallOfEitherTileOrOffTheTilesIsMarked)
{
    const level::LevelDescription level = corridor();
    const game::RouteWalk walk(level);
    // An assertion that ends the test, since the lines after it index the steps.
    ASSERT_EQ(walk.steps.size(), 3u);
    EXPECT_EQ(walk.steps[0].stop, game::StepRule::Open);
    EXPECT_EQ(walk.steps[1].stop, game::StepRule::Open);
    // A wall and leaving the tiles are recorded separately, and this step has both. The wall does
    // not end the walk: the step still counts as one that leads to (3, 0).
    EXPECT_EQ(walk.steps[2].stop, game::StepRule::Wall);
    EXPECT_TRUE(walk.steps[2].offTheTiles);
    EXPECT_FALSE(walk.steps[1].offTheTiles);

    // A wall on the far tile's side only still stops the way in.
    level::LevelDescription oneSided = startingAt({0, 0}, 0);
    // Facing 0 steps towards +Z, from (0, 0) to (0, 1). The near tile has no wall there; only the
    // -Z side of the far tile closes the same edge.
    oneSided.tiles = {tile(0, 0, {Piece::floor}), tile(0, 1, {Piece::floor, Piece::wallMinusZ})};
    oneSided.route.present = true;
    oneSided.route.commands = {level::Command::Forward};
    EXPECT_EQ(game::RouteWalk(oneSided).steps.at(0).stop, game::StepRule::Wall);
    EXPECT_FALSE(game::RouteWalk(oneSided).steps.at(0).offTheTiles);
}

TEST(PlanPicture, WallsArePaintedOnTheirSideInTheColourOfHowTheyCame)
{
    const PlanPicture plan(corridor(), {});
    ASSERT_EQ(plan.problem(), "");
    const Picture& picture = plan.picture();
    // Half a cell in pixels, the distance from a tile's centre to its edge. Up on the picture is
    // -Z and left is -X, so (0, -half) lands on the -Z wall.
    const float half = plan.cell() / 2.0f;
    EXPECT_TRUE(isColor(picture, plan.centreOf({0, 0}) + glm::vec2(0, -half), PlanPicture::wallColor));
    EXPECT_TRUE(isColor(picture, plan.centreOf({0, 0}) + glm::vec2(-half, 0), PlanPicture::wallColor));
    // Tile (1, 0) lists its own pieces.
    EXPECT_TRUE(isColor(picture, plan.centreOf({1, 0}) + glm::vec2(0, half), PlanPicture::statedWallColor));
    // No wall between the corridor's tiles, and floor within them.
    EXPECT_TRUE(isColor(picture, plan.centreOf({1, 0}) + glm::vec2(1.0f - half, half * 0.6f), PlanPicture::floorColor));
    // A quarter of a cell left and down from the centre. That keeps clear of the walls on the
    // edges, of the route along the middle row and of the message mark in the upper left.
    EXPECT_TRUE(isColor(picture, plan.centreOf({2, 0}) + glm::vec2(-half, half) * 0.5f, PlanPicture::floorColor));
    // No tile on (1, 1): the background.
    EXPECT_TRUE(isColor(picture, plan.centreOf({1, 1}) + glm::vec2(half * 0.5f), PlanPicture::backgroundColor));
}

TEST(PlanPicture, EachWallBringsThePillarOfTheCornerItsTileAddsIt)
{
    // The wall, the corner of its pillar and the far end of the same side, which is wall only.
    struct Case {
        Piece wall;
        glm::vec2 pillar;
        glm::vec2 otherEnd;
    };
    // Corners are given as signs from the tile's centre, x towards +X and y towards +Z. The four
    // pillars fall on four different corners, so a tile with all its walls gets one at each.
    const Case cases[] = {{Piece::wallMinusZ, {1, -1}, {-1, -1}},
                          {Piece::wallPlusZ, {-1, 1}, {1, 1}},
                          {Piece::wallPlusX, {1, 1}, {1, -1}},
                          {Piece::wallMinusX, {-1, -1}, {-1, 1}}};
    for (const Case& c : cases) {
        level::LevelDescription level = startingAt({0, 0}, 0);
        level.tiles = {tile(0, 0, {Piece::floor, c.wall})};
        const PlanPicture plan(level, {});
        const float half = plan.cell() / 2.0f;
        const glm::vec2 centre = plan.centreOf({0, 0});
        // Two pixels in from the corner along the wall.
        const glm::vec2 inward =
            (c.pillar.x == c.otherEnd.x ? glm::vec2(0, -c.pillar.y) : glm::vec2(-c.pillar.x, 0)) * 2.0f;
        // For the -Z wall the pillar is at (1, -1) and `inward` is (-2, 0), so this samples two
        // pixels left of the upper right corner. The other end subtracts it and samples two pixels
        // right of the upper left corner. For the +X wall the ends share their x, and the shift
        // runs along y instead.
        EXPECT_TRUE(isColor(plan.picture(), centre + c.pillar * half + inward, PlanPicture::pillarColor))
            << LevelReport::pieceName(c.wall);
        EXPECT_TRUE(isColor(plan.picture(), centre + c.otherEnd * half - inward, PlanPicture::wallColor))
            << LevelReport::pieceName(c.wall);
    }
}

TEST(PlanPicture, TheStartArrowPointsTheFacing)
{
    // The head is wide and the tail a thin shaft: a point beside the line is covered ahead of the centre only.
    const struct {
        int32_t facing;
        glm::vec2 ahead;
    } cases[] = {{0, {0, 1}}, {90, {-1, 0}}, {180, {0, -1}}, {270, {1, 0}}};
    for (const auto& c : cases) {
        level::LevelDescription level = startingAt({0, 0}, c.facing);
        level.tiles = {tile(0, 0, {Piece::floor})};
        const PlanPicture plan(level, {});
        const glm::vec2 centre = plan.centreOf({0, 0});
        // The direction ahead turned by a quarter. For facing 0, ahead is (0, 1) and this is a
        // tenth of a cell to the left, so the samples are at (-0.1, 0.15) and (-0.1, -0.15) of a
        // cell. The first is inside the head and the second beside the shaft; an arrow drawn
        // backwards would fail both.
        const glm::vec2 beside = glm::vec2(-c.ahead.y, c.ahead.x) * (plan.cell() * 0.1f);
        const glm::vec2 along = c.ahead * (plan.cell() * 0.15f);
        EXPECT_TRUE(isColor(plan.picture(), centre + along + beside, PlanPicture::startColor)) << c.facing;
        EXPECT_TRUE(isColor(plan.picture(), centre - along + beside, PlanPicture::floorColor)) << c.facing;
    }
}

TEST(PlanPicture, TheRouteRunsThroughItsCellsAndMarksTheWallItWalksThrough)
{
    const level::LevelDescription level = corridor();
    const PlanPicture plan(level, {});
    const Picture& picture = plan.picture();
    // Halfway between the centres of two neighbouring cells is the edge they share, which is where
    // a step crosses and where a wall would be.
    const auto between = [&plan](level::Cell a, level::Cell b) { return (plan.centreOf(a) + plan.centreOf(b)) * 0.5f; };
    EXPECT_TRUE(isColor(picture, between({0, 0}, {1, 0}), PlanPicture::routeColor));
    // This edge also carries the +X wall of (2, 0), so the mark of the blocked step has to be
    // painted over the wall. The plan must reach past the last tile too, or (3, 0) would have no
    // place on it.
    EXPECT_TRUE(isColor(picture, between({2, 0}, {3, 0}), PlanPicture::blockedColor));
    // The cell off the tiles it ends on is ringed.
    EXPECT_TRUE(isColor(picture, plan.centreOf({3, 0}) + glm::vec2(0, plan.cell() * 0.25f), PlanPicture::blockedColor));
    // Nothing of the route below the corridor.
    EXPECT_TRUE(isColor(picture, plan.centreOf({0, 1}) + glm::vec2(-plan.cell() * 0.2f, 0), PlanPicture::floorColor));
}

TEST(PlanPicture, AStepIntoAWallOnlyOnTheFarSideIsWarnedOfAndCrossedOnThePlan)
{
    level::LevelDescription level;
    std::vector<std::string> errors;
    // Goes through the file reader, unlike the hand-made levels, because the warning names a line
    // of the file. The 14 expected below counts the lines of `header()` as well, so a longer or
    // shorter header changes it.
    ASSERT_TRUE(level::LevelFile::readText("x.lua",
                                           leveltexts::header() + "tile { 1, 0, walls = { [\"-x\"] = true } }\n"
                                                                  "start { 0, 0, facing = 270 }\n"
                                                                  "route { 1, \"forward\" }\n",
                                           level, errors))
        << errors.front();
    std::vector<std::string> warnings;
    // Has to run before the report and the plan, as both are handed the warnings it finds.
    level::LevelCheck::check(level, errors, warnings, game::WalkCheck::warn);
    // The streamed `errors.front()` is evaluated only when the assertion fails, and then the list
    // has an entry.
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::ostringstream report;
    LevelReport::print(level, warnings, report);
    EXPECT_NE(report.str().find("\nx.lua:14: warning: route: command 1 (forward) at (0, 0) walks into a wall; change "
                                "the route there\n"),
              std::string::npos)
        << report.str();

    const PlanPicture plan(level, warnings);
    // Kept to be looked at.
    mkdir(DUNGEON_ARTEFACT_DIR, 0755);
    std::string problem;
    EXPECT_TRUE(PlanFile::write(plan.picture(), std::string(DUNGEON_ARTEFACT_DIR) + "/level_plan_far_wall.png",
                                problem))
        << problem;
    // The wall is listed by (1, 0) alone, yet the shared edge must show the blocked colour, as it
    // would for a wall on the near tile.
    EXPECT_TRUE(isColor(plan.picture(), (plan.centreOf({0, 0}) + plan.centreOf({1, 0})) * 0.5f,
                        PlanPicture::blockedColor));
}

TEST(PlanPicture, MessagesPropsAndTheLightsReachHaveTheirMarks)
{
    const PlanPicture plan(corridor(), {});
    const Picture& picture = plan.picture();
    const float cell = static_cast<float>(plan.cell());
    // A message's mark is centred about a quarter of a cell left of and above the tile's centre,
    // out of the way of the route.
    const glm::vec2 corner(cell * 0.26f);
    EXPECT_TRUE(isColor(picture, plan.centreOf({1, 0}) - corner, PlanPicture::messageColor));
    // A message without a text is a hollow mark: its left edge is drawn, its middle is floor.
    EXPECT_TRUE(isColor(picture, plan.centreOf({2, 0}) - corner, PlanPicture::floorColor));
    // A tenth of a cell further left than the mark's centre at the same height, which is where the
    // outline of the hollow mark runs.
    const glm::vec2 leftEdge(cell * 0.36f, cell * 0.26f);
    EXPECT_TRUE(isColor(picture, plan.centreOf({2, 0}) - leftEdge, PlanPicture::messageColor));
    EXPECT_TRUE(isColor(picture, plan.pixelOf(0.75f, 3.0f), PlanPicture::propColor));

    // The torch of power 1 at (3, 0) reaches 2 m, which on the plan is two thirds of a cell: its red circle is
    // drawn there, below the corridor, and not a little inside it.
    const glm::vec2 torch = plan.pixelOf(3.0f, 0.0f);
    // Two thirds of a cell is more than the half cell to the tile's edge, so the point falls on
    // (1, 1), where there is no tile and nothing else is drawn. Bounds on two channels identify
    // the red line without fixing its exact shade.
    const Color ring = colorAt(picture, torch + glm::vec2(0, cell * 2.0f / 3.0f));
    EXPECT_GT(ring.r, 0.6f);
    EXPECT_LT(ring.g, 0.2f);
    // Background five pixels to either side shows that the reach is drawn as a line and not as a
    // filled disc.
    EXPECT_TRUE(isColor(picture, torch + glm::vec2(0, cell * 2.0f / 3.0f - 5.0f), PlanPicture::backgroundColor));
    EXPECT_TRUE(isColor(picture, torch + glm::vec2(0, cell * 2.0f / 3.0f + 5.0f), PlanPicture::backgroundColor));
}

TEST(PlanPicture, ALevelTooWideForAPlanIsRefusedAndAWideOneDrawnSmaller)
{
    // With the first tile in column 0 these make 85, 600 and 683 columns. The limit lies between
    // the last two, and the 600 have to fit by using smaller cells.
    const struct {
        int32_t lastColumn;
        bool drawn;
    } cases[] = {{84, true}, {599, true}, {682, false}, {2000000000, false}};
    for (const auto& c : cases) {
        level::LevelDescription level = startingAt({0, 0}, 0);
        level.tiles = {tile(0, 0, {Piece::floor}), tile(c.lastColumn, 0, {Piece::floor})};
        // The start far the other way widens the grid further.
        if (c.lastColumn == 2000000000)
            level.start.cell = {-2000000000, 0};
        // In the last case the columns run from -2000000000 to 2000000000, about four thousand
        // million, which is more than an int32_t holds. The level must still be refused, with a
        // message that speaks of columns.
        const PlanPicture plan(level, {});
        EXPECT_EQ(plan.problem().empty(), c.drawn) << c.lastColumn << ": " << plan.problem();
        if (c.drawn)
            EXPECT_LE(plan.picture().width, PlanPicture::largestGrid + 64) << c.lastColumn;
        else
            EXPECT_NE(plan.problem().find("columns"), std::string::npos) << plan.problem();
    }
}

TEST(PlanPicture, TheSameLevelGivesTheSameBytes)
{
    // The first is kept to be looked at.
    mkdir(DUNGEON_ARTEFACT_DIR, 0755);
    const std::string first = std::string(DUNGEON_ARTEFACT_DIR) + "/level_plan_corridor.png";
    // The process id keeps test runs going on at the same time from writing over each other's
    // file.
    const std::string second = "/tmp/dungeon-plan-b-" + std::to_string(getpid()) + ".png";
    std::string problem;
    // Each file comes from a level and a plan built anew, so the drawing and the PNG writing both
    // have to be repeatable for the bytes to agree.
    ASSERT_TRUE(PlanFile::write(PlanPicture(corridor(), {"small.lua:3: warning: one"}).picture(), first, problem))
        << problem;
    ASSERT_TRUE(PlanFile::write(PlanPicture(corridor(), {"small.lua:3: warning: one"}).picture(), second, problem))
        << problem;
    const std::string bytes = fileBytes(first);
    // Guards the comparison after it: two files that could not be read would both be empty and
    // count as equal.
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes, fileBytes(second));
    // The warning is part of the picture.
    ASSERT_TRUE(PlanFile::write(PlanPicture(corridor(), {}).picture(), second, problem)) << problem;
    EXPECT_NE(bytes, fileBytes(second));
    unlink(second.c_str());
}

TEST(LevelReport, SaysEachEntryOnItsLineWithTheSpellLightSecond)
{
    level::LevelDescription level = corridor();
    // A copy of the first torch that keeps its position and colour. The report therefore puts
    // light 3 on (2, 0) but still at (3, 1.8, 0), which shows that it prints both as given. Power
    // 1 reaches 2 m, so 2.5 reaches 5 m.
    level::TorchEntry second = level.torches.front();
    second.power = 2.5f;
    second.flickers = false;
    second.cell = {2, 0};
    level.torches.push_back(second);
    std::ostringstream out;
    LevelReport::print(level, {"small.lua:9: warning: route: command 3 walks into a wall"}, out);
    const std::string text = out.str();
    const char* const lines[] = {
        "level small (small.lua)\n",
        "tiles: 4, columns 0 to 2, rows 0 to 1\n",
        "tile (0, 0): floor, ceiling, wall -Z, wall -X; walls from the neighbours\n",
        "tile (1, 0): floor, ceiling, wall -Z, wall +Z; pieces as the file gives them\n",
        "prop gold on (0, 1) at (0.75, 0, 0), scale 0.01\n",
        "light 1: torch on (1, 0) at (3, 1.8, 0), colour (1, 0, 0), power 1, reach 2 m, flickers, casts the shadows\n",
        "light 2: the spell light, at the eye while the spell lasts\n",
        "light 3: torch on (2, 0) at (3, 1.8, 0), colour (1, 0, 0), power 2.5, reach 5 m, steady\n",
        "message on (1, 0): \"Hello\" at y 640\n",
        "message on (2, 0): no text; it shows nothing and does not stop the player\n",
        "start (0, 0), facing 270 degrees\n",
        "route: 3 commands, walked only when asked; 3 steps, ending on (3, 0)\n",
    };
    // Each search starts where the last line was found, so a line that appears too early counts as
    // missing. When one is missing the start stays put, and the lines after it are still checked.
    size_t from = 0;
    for (const char* line : lines) {
        const size_t at = text.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << "in:\n" << text;
        if (at != std::string::npos)
            from = at;
    }
    // The check's warnings come last, as they are.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1),
              "small.lua:9: warning: route: command 3 walks into a wall\n");

    // With no torches the spell light becomes light 1 instead of 2, and the missing tiles, route
    // and warnings are each said in words rather than left out.
    std::ostringstream plain;
    LevelReport::print(startingAt({0, 0}, 0), {}, plain);
    EXPECT_NE(plain.str().find("tiles: none\nlight 1: the spell light"), std::string::npos) << plain.str();
    EXPECT_NE(plain.str().find("route: none\nno warnings\n"), std::string::npos) << plain.str();
}

// A file's texts can hold what a terminal acts on: a clear-screen, a title change, a NUL, a bell. The report shows
// them escaped, the check's lines too.
TEST(LevelReport, TextsFromTheFileReachTheTerminalEscaped)
{
    level::LevelDescription level = corridor();
    level.file = "small\x1b[2J.lua";
    const char message[] = "\x1b[2J\x1b]0;owned\x07 and \0 too";
    // The length is passed because the text holds a NUL, at which a plain conversion from the
    // array would stop. The 1 taken off is the terminator the compiler adds to the literal.
    level.messages.front().texts.front().text = std::string(message, sizeof message - 1);
    level.props.front().model = "gold\x1b]0;t\x07";
    std::ostringstream out;
    LevelReport::print(level, {"small.lua:9: warning: \x1b[31mred"}, out);
    const std::string text = out.str();
    EXPECT_EQ(firstRawControl(text), std::string::npos) << text;
    // The doubled backslashes look for the escape spelled out: the one ESC byte has to appear as
    // the four characters \x1b. The NUL becomes \x00, and the words after it must still be there.
    for (const char* escaped : {"level small (small\\x1b[2J.lua)\n", "prop gold\\x1b]0;t\\x07 on (0, 1)",
                                "\"\\x1b[2J\\x1b]0;owned\\x07 and \\x00 too\" at y 640",
                                "small.lua:9: warning: \\x1b[31mred\n"})
        EXPECT_NE(text.find(escaped), std::string::npos) << escaped << " in:\n" << text;
}
