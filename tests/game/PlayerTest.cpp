// The player's rules: the command queue, the timed actions, the arrival on cells and the spell.
#include "PlayerWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace {

// Exact in single precision: one frame of a step covers 0.75 units, of a turn 45 degrees.
const float tenth = 0.1f;

// A plan is column, row and the lists of messages on the cell. "Hallo" is five bytes long, the
// count that the tests of the start cell expect on screen.
const CellPlan messageAtStart = {0, 0, {{"Hallo"}}};
const CellPlan quietStart = {0, 0, {}};
const CellPlan quietAhead = {0, 1, {}};

// Runs frames until the current action is over; returns how many frames that took.
int runUntilIdle(PlayerWorld& world, float dt, int limit = 1000)
{
    // The queue is processed before the update, and the loop ends as soon as the action does. A
    // command waiting behind the action is therefore still queued on return, and a test can look
    // at the state between the two. The limit keeps an action that never ends from hanging the
    // run.
    int frames = 0;
    while (world.player->moving && frames < limit) {
        world.player->processQueue();
        world.player->update(dt);
        ++frames;
    }
    return frames;
}

// A queue, a number of frames of a tenth of a second, and the state the player must be in after
// exactly that many.
struct QueueCase {
    const char* name;
    bool blockedAtStart;
    std::vector<int32_t> queue;
    int frames;
    // What is still waiting, front first. A command leaves the queue in the frame it is taken, so
    // a running action is no longer listed here under the mended rules.
    std::vector<int32_t> remaining;
    bool moving;
    bool blocked;
    // Shows how far a step has come: 0.75 after its first frame, 2.25 after its third.
    float eyeZ;
    // Has a default so that only the rows for the original rules need to name a revision.
    game::WalkRules::Revision revision = game::WalkRules::Mended;
};

class PlayerQueue : public testing::TestWithParam<QueueCase> {};

// While a message blocks, a dismissal or a wait at the front is still taken and other codes hold
// the queue up. While an action runs, nothing is taken at all.
TEST_P(PlayerQueue, RunsOneCommandAFrameAndHoldsItWhileBlocked)
{
    const QueueCase& c = GetParam();
    PlayerWorld world({c.blockedAtStart ? messageAtStart : quietStart, quietAhead});
    game::Player& player =
        world.start(3.0f, game::WalkRules(game::WalkRules::Open, game::WalkRules::Linear, c.revision));
    // Asserted before anything is queued, since a start cell that failed to block would make every
    // later expectation of the row meaningless.
    ASSERT_EQ(player.blocked, c.blockedAtStart);
    for (int32_t code : c.queue)
        player.queueCommand(code);

    world.runFrames(c.frames, tenth);

    EXPECT_EQ(player.commandQueue, c.remaining);
    EXPECT_EQ(player.moving, c.moving);
    EXPECT_EQ(player.blocked, c.blocked);
    // The second cell lies along +z, so a step forward shows in z alone and x has to stay at 0.
    EXPECT_FLOAT_EQ(world.camera.position.z, c.eyeZ);
    EXPECT_FLOAT_EQ(world.camera.position.x, 0.0f);
}

// The frame counts follow from a wait lasting five frames and a dismissal one. For the queue 9, 9,
// 6, 0 that makes 5 + 5 + 1 = 11 frames with the step still queued, and the twelfth frame starts
// it and moves the eye 0.75. Under the original rules the blocked wait starts afresh every five
// frames, so at frame 28 the sixth wait is in its third frame and the dismissal behind it hasn't
// been reached.
const QueueCase queueCases[] = {
    {"ForwardWaitsBehindAMessage", true, {0, 3}, 10, {0, 3}, false, true, 0.0f},
    {"DismissIsTakenWhileBlocked", true, {6, 0}, 1, {0}, false, false, 0.0f},
    {"ForwardRunsTheFrameAfterTheDismissal", true, {6, 0}, 2, {}, true, false, 0.75f},
    {"WaitIsTakenWhileBlocked", true, {9, 0}, 1, {0}, true, true, 0.0f},
    {"ForwardWaitsBehindTheMessageOnceTheWaitIsOver", true, {9, 0}, 7, {0}, false, true, 0.0f},
    {"WaitsAndTheDismissalBehindThemRunInTheirOrder", true, {9, 9, 6, 0}, 11, {0}, false, false, 0.0f},
    {"StepRunsAfterTheWaitsAndTheDismissal", true, {9, 9, 6, 0}, 12, {}, true, false, 0.75f},
    // Walks recorded under the original rules: the wait ran at the front again and again while blocked.
    {"WaitRanWhileBlockedAndStayedQueuedUnderTheOriginalRules", true, {9, 0}, 1, {9, 0}, true, true, 0.0f,
     game::WalkRules::Original},
    {"WaitStartedAgainWhileStillBlockedUnderTheOriginalRules", true, {9, 6, 0}, 28, {9, 6, 0}, true, true, 0.0f,
     game::WalkRules::Original},
    {"WaitIsTakenWhenFree", false, {9, 0}, 1, {0}, true, false, 0.0f},
    {"NothingIsTakenDuringAnAction", false, {0, 6, 6}, 3, {6, 6}, true, false, 2.25f},
    {"OneDismissAFrame", false, {6, 6, 6}, 1, {6, 6}, false, false, 0.0f},
    {"UnknownCodesAreDroppedWhenFree", false, {42, -1, 10, 0}, 3, {0}, false, false, 0.0f},
    {"UnknownCodeWaitsWhileBlocked", true, {42, 0}, 5, {42, 0}, false, true, 0.0f},
    {"CastWaitsWhileBlocked", true, {7}, 5, {7}, false, true, 0.0f},
    {"EndLightWaitsWhileBlocked", true, {8}, 5, {8}, false, true, 0.0f},
};

// The suffix is taken from the row's name, so a failure names the rule that broke and a single row
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Codes, PlayerQueue, testing::ValuesIn(queueCases),
                         [](const testing::TestParamInfo<QueueCase>& test) { return std::string(test.param.name); });

TEST(PlayerQueue, BlockedWaitWasTakenWithOneMoreWaitOnceTheBlockEndedUnderTheOriginalRules)
{
    PlayerWorld world({messageAtStart, quietAhead});
    game::Player& player =
        world.start(3.0f, game::WalkRules(game::WalkRules::Open, game::WalkRules::Linear, game::WalkRules::Original));
    player.queueCommand(9);
    player.queueCommand(0);
    world.runFrames(3, tenth);
    // Called directly, because a queued dismissal would stand behind the wait that never leaves
    // the front while the block lasts.
    player.dismissMessage();
    runUntilIdle(world, tenth);
    // The next idle frame takes the 9 and waits once more before the step.
    world.runFrames(1, tenth);
    // Only the step is left, so this time the 9 did leave the queue, yet the player is waiting
    // once more.
    EXPECT_EQ(player.commandQueue, std::vector<int32_t>{0});
    EXPECT_EQ(player.actionKind, game::Player::Wait);
    runUntilIdle(world, tenth);
    world.runFrames(1, tenth);
    EXPECT_TRUE(player.commandQueue.empty());
    EXPECT_EQ(player.actionKind, game::Player::Step);
}

struct StepCase {
    const char* name;
    float dt;
    int frames;
};

class PlayerStep : public testing::TestWithParam<StepCase> {};

// However the frames fall, the last one is cut to what remains of the three units. An action that
// reaches its amount exactly is still moving until the following frame finds nothing left to do.
TEST_P(PlayerStep, EndsExactlyOneTileAwayWhateverTheLastFrame)
{
    const StepCase& c = GetParam();
    PlayerWorld world({quietStart, quietAhead});
    game::Player& player = world.start();
    player.moveForward();
    // The step covers 7.5 units a second. Frames of 0.07 s make 0.525 units each, 2.625 after
    // five, and the sixth would reach 3.15 and is cut. Frames of 0.13 s make 0.975 each, 2.925
    // after three, so the fourth ends it.
    EXPECT_EQ(runUntilIdle(world, c.dt), c.frames);
    EXPECT_NEAR(world.camera.position.z, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(world.camera.position.x, 0.0f);
    EXPECT_FLOAT_EQ(world.camera.position.y, 1.2f);
    // Progress has to be back at zero, or the next action would begin part of the way through.
    EXPECT_EQ(player.actionProgress, 0.0f);
    EXPECT_EQ(player.row, 1);
}

const StepCase stepCases[] = {
    // Four frames land exactly on the amount; only the fifth, with a step of 0, ends it.
    {"ExactRemainderNeedsOneMoreFrame", 0.1f, 5},
    {"HalfStepFrames", 0.2f, 3},
    {"OvershootOnTheSixthFrame", 0.07f, 6},
    {"OvershootOnTheFourthFrame", 0.13f, 4},
    {"OneLongFrame", 1.0f, 1},
};

INSTANTIATE_TEST_SUITE_P(FrameTimes, PlayerStep, testing::ValuesIn(stepCases),
                         [](const testing::TestParamInfo<StepCase>& test) { return std::string(test.param.name); });

// An action started through a member pointer, with what it must record on starting and where it
// must leave the eye.
struct ActionCase {
    const char* name;
    void (game::Player::*start)();
    uint16_t kind;
    // In units for a step and degrees for a turn. The sign is that of the stored amount and not of
    // the way the eye goes: forward is -3 and yet adds 3 to z.
    int32_t amount;
    glm::vec3 eyeAfter;
    float yawAfter;
    int frames;
};

class PlayerAction : public testing::TestWithParam<ActionCase> {};

// The level has a single cell, so the four moves end off the grid. That works because a plain
// start doesn't hold the player to the cells.
TEST_P(PlayerAction, MovesTheEyeByItsAmountInItsTime)
{
    const ActionCase& c = GetParam();
    PlayerWorld world({quietStart});
    game::Player& player = world.start();
    (player.*c.start)();
    EXPECT_TRUE(player.moving);
    EXPECT_EQ(player.actionKind, c.kind);
    EXPECT_EQ(player.actionAmount, c.amount);
    // A turn makes 45 degrees a frame, is complete after two and ends in the third. Steps and
    // waits take four frames and one more in the same way.
    EXPECT_EQ(runUntilIdle(world, tenth), c.frames);
    EXPECT_NEAR(world.camera.position.x, c.eyeAfter.x, 1e-5f);
    EXPECT_NEAR(world.camera.position.y, c.eyeAfter.y, 1e-5f);
    EXPECT_NEAR(world.camera.position.z, c.eyeAfter.z, 1e-5f);
    EXPECT_NEAR(world.camera.rotation.y, c.yawAfter, 1e-4f);
}

const ActionCase actionCases[] = {
    {"Forward", &game::Player::moveForward, game::Player::Step, -3, {0.0f, 1.2f, 3.0f}, 0.0f, 5},
    {"Backward", &game::Player::moveBackward, game::Player::Step, 3, {0.0f, 1.2f, -3.0f}, 0.0f, 5},
    {"StrafeLeft", &game::Player::strafeLeft, game::Player::Sidestep, 3, {3.0f, 1.2f, 0.0f}, 0.0f, 5},
    {"StrafeRight", &game::Player::strafeRight, game::Player::Sidestep, -3, {-3.0f, 1.2f, 0.0f}, 0.0f, 5},
    {"TurnLeft", &game::Player::turnLeft, game::Player::Turn, -90, {0.0f, 1.2f, 0.0f}, -90.0f, 3},
    {"TurnRight", &game::Player::turnRight, game::Player::Turn, 90, {0.0f, 1.2f, 0.0f}, 90.0f, 3},
    {"Wait", &game::Player::wait, game::Player::Wait, 3, {0.0f, 1.2f, 0.0f}, 0.0f, 5},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerAction, testing::ValuesIn(actionCases),
                         [](const testing::TestParamInfo<ActionCase>& test) { return std::string(test.param.name); });

TEST(PlayerAction, StartPutsTheEyeAtTheStartHeight)
{
    PlayerWorld world({quietStart});
    world.camera.position = glm::vec3(0.0f, 2.0f, 0.0f);
    // Cleared by hand so that the flag found set at the end can only have been set by the start,
    // which moved the eye from a height of 2.0 to 1.2.
    world.camera.viewDirty = false;
    world.start();
    EXPECT_EQ(world.camera.position, glm::vec3(0.0f, 1.2f, 0.0f));
    EXPECT_TRUE(world.camera.viewDirty);
}

// Direct calls aren't queued: a move asked for during an action is dropped and must not alter the
// running one.
TEST(PlayerAction, MovementAskedForDuringAnActionIsLost)
{
    PlayerWorld world({quietStart, quietAhead});
    game::Player& player = world.start();
    player.moveForward();
    world.runFrames(2, tenth);
    player.turnLeft();
    player.moveBackward();
    player.strafeLeft();
    EXPECT_EQ(player.actionKind, game::Player::Step);
    EXPECT_EQ(player.actionAmount, -3);
    runUntilIdle(world, tenth);
    // Ten idle frames more, in which a turn or step that had been kept for later would show
    // itself.
    world.runFrames(10, tenth);
    EXPECT_FALSE(player.moving);
    EXPECT_NEAR(world.camera.position.z, 3.0f, 1e-5f);
    EXPECT_EQ(world.camera.rotation.y, 0.0f);
}

// The counterpart for a block. After the dismissal the five frames would carry out a move that had
// been remembered, so the eye still at 0 proves it was dropped.
TEST(PlayerAction, MovementAskedForWhileBlockedIsLost)
{
    PlayerWorld world({messageAtStart, quietAhead});
    game::Player& player = world.start();
    player.moveForward();
    player.turnRight();
    EXPECT_FALSE(player.moving);
    player.dismissMessage();
    world.runFrames(5, tenth);
    EXPECT_FALSE(player.moving);
    EXPECT_EQ(world.camera.position.z, 0.0f);
}

TEST(PlayerAction, ZeroFrameTimeChangesNothing)
{
    PlayerWorld world({quietStart, quietAhead});
    game::Player& player = world.start();
    player.moveForward();
    // One real frame first, so that the step is under way and progress is not zero when time
    // stops.
    world.runFrames(1, tenth);
    const glm::vec3 eye = world.camera.position;
    const float progress = player.actionProgress;
    const float clock = player.lightClock;
    // A frame of no length must not count as the end of an action, nor move the light's clock.
    world.runFrames(20, 0.0f);
    EXPECT_TRUE(player.moving);
    EXPECT_EQ(player.actionProgress, progress);
    EXPECT_EQ(world.camera.position, eye);
    EXPECT_EQ(player.lightClock, clock);
}

// The eye is put down at a chosen spot and facing, one action is run, and the cell it ends on
// decides the column, the row, the block and the text shown.
struct ArrivalCase {
    const char* name;
    std::vector<CellPlan> cells;
    glm::vec3 eye;
    float yaw;
    void (game::Player::*action)();
    int32_t column;
    int32_t row;
    bool blocked;
    // The bytes of all messages on screen added up: "Ab", "Cd" and "Efg" make 7. The empty list
    // between them adds nothing and must not stop the ones after it.
    size_t textBytes;
};

class PlayerArrival : public testing::TestWithParam<ArrivalCase> {};

// The rows with halves fix how a position becomes a cell: from x = 1.5 a step forward ends at 4.5,
// which must count as column 1, and a step back ends at -1.5, which must count as column 0 and not
// -1.
TEST_P(PlayerArrival, FindsTheCellUnderTheEyeAndShowsItsMessages)
{
    const ArrivalCase& c = GetParam();
    PlayerWorld world(c.cells);
    game::Player& player = world.start();
    // Whatever the start cell showed is gone before the move.
    player.dismissMessage();
    // Set after the start, which puts the eye at its own height and would undo part of this.
    world.camera.position = c.eye;
    world.camera.rotation.y = c.yaw;
    (player.*c.action)();
    runUntilIdle(world, tenth);

    EXPECT_EQ(player.column, c.column);
    EXPECT_EQ(player.row, c.row);
    EXPECT_EQ(player.blocked, c.blocked);
    // For a turn or a wait this has to be 0 although the cell has a message: it was dismissed
    // above, and only moving to a cell enters it again.
    EXPECT_EQ(world.textBytesOnScreen(), c.textBytes);
}

// Looking along +x (yaw -90) a step forward adds 3 to x; a step back takes 3 away.
const ArrivalCase arrivalCases[] = {
    {"HalfRoundsAwayFromZero", {{0, 0, {}}, {1, 0, {{"Hier"}}}}, {1.5f, 1.2f, 0.0f}, -90.0f,
     &game::Player::moveForward, 1, 0, true, 4},
    {"NegativeHalfRoundsDownThenTruncatesToZero", {{0, 0, {{"Hier"}}}, {1, 0, {}}}, {1.5f, 1.2f, 0.0f}, -90.0f,
     &game::Player::moveBackward, 0, 0, true, 4},
    {"RowFromTheDepth", {{0, 0, {}}, {0, 1, {{"Hier"}}}}, {0.0f, 1.2f, 0.0f}, 0.0f, &game::Player::moveForward, 0, 1,
     true, 4},
    {"SidestepArrivesToo", {{0, 0, {}}, {1, 0, {{"Links"}}}}, {0.0f, 1.2f, 0.0f}, 0.0f, &game::Player::strafeLeft, 1,
     0, true, 5},
    {"EveryEntryOfEveryList", {{0, 0, {}}, {0, 1, {{"Ab", "Cd"}, {}, {"Efg"}}}}, {0.0f, 1.2f, 0.0f}, 0.0f,
     &game::Player::moveForward, 0, 1, true, 7},
    {"EmptyListDoesNotBlock", {{0, 0, {}}, {0, 1, {{}}}}, {0.0f, 1.2f, 0.0f}, 0.0f, &game::Player::moveForward, 0, 1,
     false, 0},
    {"OffTheGridNoCell", {{0, 0, {}}, {1, 0, {{"Hier"}}}}, {0.0f, 1.2f, 0.0f}, 0.0f, &game::Player::moveBackward, 0,
     -1, false, 0},
    {"WallsAreNotConsulted", {{0, 0, {}}, {0, 2, {{"Hier"}}}}, {0.0f, 1.2f, 3.0f}, 0.0f, &game::Player::moveForward, 0,
     2, true, 4},
    {"TurnStaysInTheCell", {{0, 0, {{"Hier"}}}}, {0.0f, 1.2f, 0.0f}, 0.0f, &game::Player::turnLeft, 0, 0, false, 0},
    {"WaitStaysInTheCell", {{0, 0, {{"Hier"}}}}, {0.0f, 1.2f, 0.0f}, 0.0f, &game::Player::wait, 0, 0, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Cells, PlayerArrival, testing::ValuesIn(arrivalCases),
                         [](const testing::TestParamInfo<ArrivalCase>& test) { return std::string(test.param.name); });

// The start cell of a two-cell level, entered when the walk begins, then left and come back to.
struct StartCase {
    // The hint and the return are kept as separate expectations, because under the original rules
    // the start cell shows its message again although the walk's rules are those of the free walk.
    const char* name;
    game::WalkRules rules;
    bool hinted;
    bool backAgain;
};

class PlayerStart : public testing::TestWithParam<StartCase> {};

TEST_P(PlayerStart, StartCellIsEnteredUnderTheWalksRules)
{
    const StartCase& c = GetParam();
    PlayerWorld world({messageAtStart, quietAhead});
    game::Player& player = world.start(3.0f, c.rules);
    EXPECT_TRUE(player.blocked);
    EXPECT_EQ(world.textBytesOnScreen(), 5u);
    EXPECT_EQ(world.shown().hinted.size(), c.hinted ? 1u : 0u);
    // A second beginning enters nothing more.
    player.enterStart();
    EXPECT_TRUE(player.events.empty());

    // The second cell is quiet, so nothing there holds up the step back.
    for (const level::Command code : {level::Command::Dismiss, level::Command::Forward, level::Command::Back})
        player.queueCommand(code);
    // Enough for the whole queue: one frame for the dismissal and at most five for each step make
    // 11, with one to spare.
    world.runFrames(12, tenth);
    EXPECT_EQ(player.row, 0);
    EXPECT_TRUE(player.commandQueue.empty());
    // Tells whether the start cell's message counts as read once it has been dismissed.
    EXPECT_EQ(player.blocked, c.backAgain);
    EXPECT_EQ(world.textBytesOnScreen(), c.backAgain ? 5u : 0u);
}

using R = game::WalkRules;

const StartCase startCases[] = {
    {"TheRouteShowsItEveryTime", R(R::Open), false, true},
    {"TheFreeWalkHintsAndReadsItOnce", R(R::Walls, R::Eased), true, false},
    // Walks recorded under the original rules entered it before their rules were set.
    {"UnderTheOriginalRulesAsTheRouteDid", R(R::Walls, R::Eased, R::Original), false, true},
};

INSTANTIATE_TEST_SUITE_P(Rules, PlayerStart, testing::ValuesIn(startCases),
                         [](const testing::TestParamInfo<StartCase>& test) { return std::string(test.param.name); });

// The step back onto the quiet start must not block, which shows that the second block comes from
// entering the message cell afresh and isn't left over from the first.
TEST(PlayerArrival, MessagesShowAgainOnEveryEntry)
{
    PlayerWorld world({quietStart, {0, 1, {{"Hier"}}}});
    game::Player& player = world.start();
    player.moveForward();
    runUntilIdle(world, tenth);
    EXPECT_EQ(world.textBytesOnScreen(), 4u);
    player.dismissMessage();
    EXPECT_EQ(world.textBytesOnScreen(), 0u);
    EXPECT_FALSE(player.blocked);
    player.moveBackward();
    runUntilIdle(world, tenth);
    EXPECT_FALSE(player.blocked);
    player.moveForward();
    runUntilIdle(world, tenth);
    EXPECT_TRUE(player.blocked);
    EXPECT_EQ(world.textBytesOnScreen(), 4u);
}

TEST(PlayerArrival, DismissWithNothingShowingOnlyClearsTheBlock)
{
    PlayerWorld world({quietStart});
    game::Player& player = world.start();
    // Set by hand, as a block without a message has to be liftable too.
    player.blocked = true;
    player.dismissMessage();
    EXPECT_FALSE(player.blocked);
    EXPECT_EQ(world.textBytesOnScreen(), 0u);
}

// Runs frames until the casting phase is over; returns the seconds that took.
float runUntilCastEnds(PlayerWorld& world, float dt)
{
    // Adds up the frame times instead of counting frames, so the result can be compared with the
    // cast's duration. The cap of 100 seconds ends the loop if casting never does. Steps and
    // messages go on as usual inside it.
    float seconds = 0.0f;
    while (world.player->casting && seconds < 100.0f) {
        world.player->processQueue();
        world.player->update(dt);
        seconds += dt;
    }
    return seconds;
}

TEST(PlayerSpell, CastPutsTheGlitterInFrontOfTheEyeAndLightsTheLightWhenItEnds)
{
    PlayerWorld world({quietStart});
    game::Player& player = world.start();
    world.camera.position = glm::vec3(3.0f, 1.2f, 6.0f);
    world.camera.rotation.y = -90.0f;
    player.castSpell();
    EXPECT_TRUE(player.casting);
    EXPECT_EQ(player.castDuration, 3.5f);
    const PlayerDisplay& shown = world.shown();
    EXPECT_TRUE(shown.glitterLit);
    // At yaw -90 the eye looks along +x and the glitter hangs 0.8 units ahead of it: 3.0 + 0.8 =
    // 3.8, with y and z unchanged.
    EXPECT_NEAR(shown.glitterSpot.x, 3.8f, 1e-5f);
    EXPECT_NEAR(shown.glitterSpot.y, 1.2f, 1e-5f);
    EXPECT_NEAR(shown.glitterSpot.z, 6.0f, 1e-5f);
    EXPECT_EQ(shown.spellsCast, 1u);

    // The tolerance allows one frame more than the 3.5 seconds, since the sum of 35 tenths may
    // fall just short of the duration in single precision.
    EXPECT_NEAR(runUntilCastEnds(world, tenth), 3.5f, 0.11f);
    EXPECT_FALSE(world.shown().glitterLit);
    // The light was lit in the frame the casting ended.
    EXPECT_EQ(player.lightClock, 0.0f);
    world.runFrames(10, tenth);
    EXPECT_NEAR(player.lightClock, 1.0f, 1e-5f);
}

// A cast, a step asked for at once, then a message reached during the cast.
struct SpellBlockCase {
    // What differs between the revisions: whether the cast itself blocks, whether a step can start
    // during it, and whether the message's block outlives it.
    const char* name;
    game::WalkRules::Revision revision;
    bool blockedByTheCast;
    bool stepDuringTheCast;
    bool messageBlocksAfterTheCast;
};

class PlayerSpellBlock : public testing::TestWithParam<SpellBlockCase> {};

// The step takes about half a second and the cast 3.5, so the message is reached well before the
// cast ends. What matters is whether the end of the cast then lifts a block that it didn't set.
TEST_P(PlayerSpellBlock, TheCastLeavesTheMessagesBlockAlone)
{
    const SpellBlockCase& c = GetParam();
    PlayerWorld world({quietStart, {0, 1, {{"Hier"}}}});
    game::Player& player = world.start(3.0f, game::WalkRules(game::WalkRules::Open, game::WalkRules::Linear, c.revision));
    player.castSpell();
    EXPECT_EQ(player.blocked, c.blockedByTheCast);
    player.moveForward();
    EXPECT_EQ(player.moving, c.stepDuringTheCast);
    // The route dismisses after its casts, which lifted the cast's own block.
    if (!player.moving) {
        // Dismissing lifts the block but must not end the cast, otherwise the message would be
        // reached with no cast left to run out.
        player.dismissMessage();
        EXPECT_TRUE(player.casting);
        player.moveForward();
    }
    runUntilIdle(world, tenth);
    EXPECT_TRUE(player.blocked);
    runUntilCastEnds(world, tenth);
    EXPECT_EQ(player.blocked, c.messageBlocksAfterTheCast);
    // The text stays on screen in both revisions; under the original rules only the block behind
    // it was gone.
    EXPECT_EQ(world.textBytesOnScreen(), 4u);
}

const SpellBlockCase spellBlockCases[] = {
    {"AsNow", game::WalkRules::Mended, false, true, true},
    // Walks recorded under the original rules: the cast blocked, and its end lifted the message's block.
    {"UnderTheOriginalRules", game::WalkRules::Original, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Revisions, PlayerSpellBlock, testing::ValuesIn(spellBlockCases),
                         [](const testing::TestParamInfo<SpellBlockCase>& test) { return std::string(test.param.name); });

TEST(PlayerSpell, CastingAgainRestartsThePhaseAndTheLightKeepsItsClockUntilThen)
{
    PlayerWorld world({quietStart});
    game::Player& player = world.start();
    player.castSpell();
    runUntilCastEnds(world, tenth);
    // Lets the light burn for 2 seconds, so that its clock has a value which a reset by the new
    // cast would give away.
    world.runFrames(20, tenth);
    world.camera.rotation.y = 90.0f;
    player.castSpell();
    // At yaw 90 the eye looks along -x, which puts the glitter at 0 - 0.8.
    EXPECT_NEAR(world.shown().glitterSpot.x, -0.8f, 1e-5f);
    EXPECT_EQ(world.shown().spellsCast, 2u);
    EXPECT_EQ(player.castElapsed, 0.0f);
    world.runFrames(10, tenth);
    // 2 seconds before the second cast and 1 during it: the old light goes on ageing until the new
    // one replaces it.
    EXPECT_NEAR(player.lightClock, 3.0f, 1e-4f);
    // One of the 3.5 seconds has passed since the restart, so 2.5 are left.
    EXPECT_NEAR(runUntilCastEnds(world, tenth), 2.5f, 0.11f);
    EXPECT_EQ(player.lightClock, 0.0f);
}

// Ending the light moves its clock forward to 60 and leaves no other mark, which is why a cast
// that finishes later can simply set the clock back to 0 and light it again.
TEST(PlayerSpell, EndLightSetsTheClockToAMinute)
{
    PlayerWorld world({quietStart});
    game::Player& player = world.start();
    player.castSpell();
    runUntilCastEnds(world, tenth);
    player.endSpellLight();
    EXPECT_EQ(player.lightClock, 60.0f);
    // Ending the light while casting is undone when the casting phase ends.
    player.castSpell();
    player.endSpellLight();
    runUntilCastEnds(world, tenth);
    EXPECT_EQ(player.lightClock, 0.0f);
}

// A corridor of three cells: a quiet start, a tile with a two-line message and one with two lists.
struct RereadCase {
    const char* name;
    game::WalkRules::Kind rules;
    // Message bytes on screen on arriving at the far message tile the first time, then after going back and forth.
    size_t firstBytes;
    // "Eins" and "Zwei" make 8 bytes. Under the free walk's rules both have been read by the
    // second visit, which leaves 0.
    size_t againBytes;
    bool blockedAgain;
    // Whether the dismissal hint goes under the far tile's messages the first time.
    bool hinted;
};

class PlayerMessages : public testing::TestWithParam<RereadCase> {};

TEST_P(PlayerMessages, AMessageReadComesBackOnlyUnderTheOpenRules)
{
    const RereadCase& c = GetParam();
    PlayerWorld world({quietStart, {0, 1, {{"Zwei\nZeilen"}}}, {0, 2, {{"Eins"}, {"Zwei"}}}});
    game::Player& player = world.start();
    // Changing the rules after the start is harmless here, because the start cell is quiet and has
    // nothing that could be marked as read.
    player.rules = game::WalkRules(c.rules);
    // One command at a time, as keys give them: a message drops the keys of the free walk that wait for it.
    const auto walk = [&](std::initializer_list<level::Command> codes) {
        for (const level::Command code : codes) {
            player.queueCommand(code);
            // Seven frames are 0.7 seconds, longer than the 0.4 of a step, so each command is over
            // and its cell entered before the next is queued.
            world.runFrames(7, tenth);
        }
    };
    walk({level::Command::Forward, level::Command::Dismiss, level::Command::Forward});
    EXPECT_EQ(player.row, 2);
    EXPECT_EQ(world.textBytesOnScreen(), c.firstBytes);
    const PlayerDisplay& first = world.shown();
    // Asserted, since the lines below take the front of the list.
    ASSERT_EQ(first.hinted.size(), c.hinted ? 1u : 0u);
    if (c.hinted) {
        // Compared as pointers: the hint must belong to the very message shown last, and not
        // merely to one with the same text.
        EXPECT_EQ(first.hinted.front(), first.messages.back());
        EXPECT_STREQ(first.hinted.front()->text, "Zwei");
    }
    EXPECT_TRUE(player.blocked);

    // Both message tiles again, on the way back and forth.
    walk({level::Command::Dismiss, level::Command::Back, level::Command::Dismiss, level::Command::Forward});
    EXPECT_EQ(player.row, 2);
    EXPECT_TRUE(player.commandQueue.empty());
    EXPECT_EQ(player.blocked, c.blockedAgain);
    EXPECT_EQ(world.textBytesOnScreen(), c.againBytes);
    // The hint belongs to the first reading only; it must have gone with the messages it stood
    // under.
    EXPECT_TRUE(world.shown().hinted.empty());
}

// The free walk puts the dismissal hint under the last message of a tile.
const RereadCase rereadCases[] = {
    {"OpenRulesShowEveryTimeWithoutTheHint", game::WalkRules::Open, 8, 8, true, false},
    {"FreeWalkShowsOnceWithTheHint", game::WalkRules::Walls, 8, 0, false, true},
};

INSTANTIATE_TEST_SUITE_P(Rules, PlayerMessages, testing::ValuesIn(rereadCases),
                         [](const testing::TestParamInfo<RereadCase>& test) { return std::string(test.param.name); });

// A step back from the start, refused by the wall behind it, under uneven frames.
struct NudgeCase {
    // The refusal is the same in both rows. What differs is whether the view shows it.
    const char* name;
    game::WalkRules::Revision revision;
    bool nudges;
};

class PlayerNudge : public testing::TestWithParam<NudgeCase> {};

TEST_P(PlayerNudge, RefusedStepLeansTheViewTowardsTheWallAndBackWhileTheEyeStays)
{
    const NudgeCase& c = GetParam();
    PlayerWorld world({quietStart, quietAhead});
    // The walls have to be in force here; a start without them would let the step leave the grid
    // and nothing would be refused.
    game::Player& player = world.start(3.0f, game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased, c.revision));
    const glm::vec3 eye = world.camera.position;
    player.moveBackward();
    ASSERT_EQ(player.refusedMoves, 1u);
    EXPECT_FALSE(player.moving);

    // Uneven on purpose: the lean must depend on the time gone by and not on the number of frames.
    const float frameTimes[] = {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f};
    float seconds = 0.0f;
    float deepest = 0.0f;
    float lastLean = 0.0f;
    for (int frame = 0; seconds < 0.5f; ++frame) {
        const float dt = frameTimes[frame % 3];
        world.runFrames(1, dt);
        seconds += dt;
        // The lean is in the view offset alone. The eye's position and the player's cell are
        // checked in every frame, because they must not follow it.
        const glm::vec3 offset = world.camera.viewOffset;
        // Back, along -Z, and nowhere else.
        EXPECT_EQ(offset.x, 0.0f);
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_LE(offset.z, 0.0f);
        deepest = std::max(deepest, -offset.z);
        if (offset.z != 0.0f)
            lastLean = seconds;
        EXPECT_EQ(world.camera.position, eye);
        EXPECT_EQ(player.row, 0);
    }
    EXPECT_EQ(world.camera.viewOffset, glm::vec3(0.0f));
    if (c.nudges) {
        // The deepest point may fall between two frames, so only 80 percent of the full depth is
        // asked for, while the full depth itself must never be passed.
        EXPECT_GT(deepest, 0.8f * game::Player::nudgeDepth);
        EXPECT_LE(deepest, game::Player::nudgeDepth);
        // The last frame that still leant has to lie before the nudge's end, and the half second
        // run here must leave the offset at exactly zero.
        EXPECT_LT(lastLean, game::Player::nudgeSeconds);
    } else {
        EXPECT_EQ(deepest, 0.0f);
    }
}

const NudgeCase nudgeCases[] = {
    {"AsNow", game::WalkRules::Mended, true},
    // Walks recorded under the original rules showed nothing of the bump.
    {"NotUnderTheOriginalRules", game::WalkRules::Original, false},
};

INSTANTIATE_TEST_SUITE_P(Revisions, PlayerNudge, testing::ValuesIn(nudgeCases),
                         [](const testing::TestParamInfo<NudgeCase>& test) { return std::string(test.param.name); });

// The ease itself: still at both ends, half way at half time, and held to its ends outside them.
TEST(PlayerEase, FractionOfTheWayAtFractionsOfTheTime)
{
    // The values are those of 3t² - 2t³. At a quarter of the time that gives 0.1875 - 0.03125 =
    // 0.15625, and at three quarters the mirror image, 0.84375.
    const float cases[][2] = {{-0.5f, 0.0f}, {0.0f, 0.0f},     {0.25f, 0.15625f}, {0.5f, 0.5f},
                              {0.75f, 0.84375f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(game::Player::easedFraction(c[0]), c[1]) << c[0];
    // Barely moving at the start, fastest in the middle.
    EXPECT_LT(game::Player::easedFraction(0.05f), 0.05f);
    // An even pace would cover 0.1 in this stretch; the ease covers about 0.15.
    EXPECT_GT(game::Player::easedFraction(0.55f) - game::Player::easedFraction(0.45f), 0.1f);
}

// An action stopped part of the way by a list of frame times, and where the eye must stand at that
// moment.
struct EasedCase {
    const char* name;
    void (game::Player::*start)();
    std::vector<float> frames;
    glm::vec3 eye;
    float yaw;
};

class PlayerEasedAction : public testing::TestWithParam<EasedCase> {};

// A step takes 0.4 s and a turn 0.2 s, so the frames below stop at known fractions of the action's time; where the
// eye stands depends on the time spent alone, not on how it was cut into frames.
TEST_P(PlayerEasedAction, StandsWhereTheEaseOfItsTimeSoFarPutsIt)
{
    const EasedCase& c = GetParam();
    // The third cell is there for the strafe to the left, which the walls would refuse without it.
    PlayerWorld world({quietStart, quietAhead, {1, 0, {}}});
    game::Player& player = world.start();
    player.rules = game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased);
    (player.*c.start)();
    // Only the update runs, as the action was started by a direct call and there is no queue to
    // process.
    for (const float dt : c.frames)
        player.update(dt);
    // Every row stops short of the action's end, so a position that was snapped to the grid can't
    // pass for an eased one.
    EXPECT_TRUE(player.moving);
    EXPECT_NEAR(world.camera.position.x, c.eye.x, 1e-5f);
    EXPECT_FLOAT_EQ(world.camera.position.y, c.eye.y);
    EXPECT_NEAR(world.camera.position.z, c.eye.z, 1e-5f);
    EXPECT_NEAR(world.camera.rotation.y, c.yaw, 1e-4f);
}

// For the uneven step the frames add up to 0.2 of 0.4 seconds, half the time and so half the way,
// 1.5 units. The turn to the right has used 0.05 of 0.2 seconds, a quarter, and stands at 90 *
// 0.15625 = 14.0625 degrees.
const EasedCase easedCases[] = {
    {"StepAQuarterOfItsTime", &game::Player::moveForward, {0.1f}, {0.0f, 1.2f, 3.0f * 0.15625f}, 0.0f},
    {"StepHalfWayInUnevenFrames", &game::Player::moveForward, {0.01f, 0.15f, 0.04f}, {0.0f, 1.2f, 1.5f}, 0.0f},
    {"StrafeThreeQuarters", &game::Player::strafeLeft, {0.3f}, {3.0f * 0.84375f, 1.2f, 0.0f}, 0.0f},
    {"TurnAQuarterOfItsTime", &game::Player::turnRight, {0.05f}, {0.0f, 1.2f, 0.0f}, 90.0f * 0.15625f},
    {"TurnThreeQuartersInManyFrames", &game::Player::turnLeft, {0.05f, 0.05f, 0.025f, 0.025f},
     {0.0f, 1.2f, 0.0f}, -90.0f * 0.84375f},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerEasedAction, testing::ValuesIn(easedCases),
                         [](const testing::TestParamInfo<EasedCase>& test) { return std::string(test.param.name); });

// A walk round a square of four cells, queued at once; even and uneven frames, and a long frame that
// overshoots the end of an action, all end it on the same cell, exactly on the grid and exactly facing its way.
TEST(PlayerEasedWalk, UnevenFramesEndOnTheSameTileAndFacingAsEvenOnes)
{
    using P = game::Player;
    // Each list is repeated for as long as the walk lasts. The last one holds a frame of 0.5
    // seconds, longer than any step or turn, and one of no length at all.
    const std::vector<std::vector<float>> clocks = {
        {1.0f / 60.0f}, {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f}, {0.013f, 0.5f, 0.0f, 0.071f}};
    for (const auto& clock : clocks) {
        SCOPED_TRACE(clock.size());
        PlayerWorld world({quietStart, quietAhead, {1, 0, {}}, {1, 1, {}}});
        P& player = world.start();
        player.rules = game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased);
        using C = level::Command;
        // From column 0, row 0 the walk goes to (0,1), (1,1) and (1,0), then sideways to (0,0),
        // where two turns to the right undo the two to the left. Forward, back and forward end it
        // at (0,1), facing as at the start.
        for (const int32_t code : {C::Forward, C::TurnLeft, C::Forward, C::TurnLeft, C::Forward, C::Left,
                                   C::TurnRight, C::TurnRight, C::Forward, C::Back, C::Forward})
            player.queueCommand(code);
        // Goes on while an action runs or a command waits, since between two actions the player is
        // idle for a moment. The limit ends a walk that got stuck.
        for (size_t frame = 0; frame < 2000 && (player.moving || !player.commandQueue.empty()); ++frame) {
            player.processQueue();
            player.update(clock[frame % clock.size()]);
        }
        EXPECT_FALSE(player.moving);
        EXPECT_TRUE(player.commandQueue.empty());
        // A refused step would mean that an earlier action had ended on the wrong cell or facing
        // the wrong way.
        EXPECT_EQ(player.refusedMoves, 0u);
        EXPECT_EQ(player.column, 0);
        EXPECT_EQ(player.row, 1);
        // Compared exactly, with no tolerance: an error left over from each action would add up on
        // a longer walk, so every action has to end on the grid itself.
        EXPECT_EQ(world.camera.position, glm::vec3(0.0f, 1.2f, 3.0f));
        EXPECT_EQ(world.camera.rotation.y, 0.0f);
    }
}

} // namespace
