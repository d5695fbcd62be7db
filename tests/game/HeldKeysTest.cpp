// The free walk's keys on a real player: taps during a move wait for it, a hold repeats at the step rate, a focus loss
// drops the keys held, and a key let go during a pause is not held after it, all under uneven frame times.
#include "game/InputHandler.h"

#include "PlayerWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One event, handed to the keys in the first frame that starts at or after `at` seconds. A window event is the
// loss of the keyboard focus, a user event P, which pauses the walk or lets it go on.
struct TimedEvent {
    float at;
    Uint32 type;
    SDL_Keycode key;
};

const Uint32 lost = SDL_WINDOWEVENT;
const Uint32 pause = SDL_USEREVENT;

struct HeldCase {
    const char* name;
    game::WalkRules::Kind rules;
    std::vector<TimedEvent> events;
    // Where the walk ends, as steps along +Z and quarter turns to the right, and whether quit was asked for.
    int32_t rows;
    int32_t quarterTurns;
    bool quit;
    game::WalkRules::Revision revision = game::WalkRules::Mended;
    // The corridor's cell of this row holds a message; none does when it is negative.
    int32_t messageRow = -1;
};

using R = game::WalkRules;

SDL_Event eventOf(Uint32 type, SDL_Keycode key)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

const HeldCase heldCases[] = {
    {"TapActsOnItsRelease", R::Walls, {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_w}}, 1, 0, false},
    {"ReleaseWithoutAPressIsATap", R::Walls, {{0.1f, SDL_KEYUP, SDLK_w}}, 1, 0, false},
    {"ThreeTapsThreeHundredMillisecondsApart", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.05f, SDL_KEYUP, SDLK_w}, {0.3f, SDL_KEYDOWN, SDLK_w}, {0.35f, SDL_KEYUP, SDLK_w},
      {0.6f, SDL_KEYDOWN, SDLK_w}, {0.65f, SDL_KEYUP, SDLK_w}},
     3, 0, false},
    {"FourTapsInOneStepKeepTwo", R::Walls,
     {{0.0f, SDL_KEYUP, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_w}, {0.2f, SDL_KEYUP, SDLK_w}, {0.3f, SDL_KEYUP, SDLK_w}}, 3,
     0, false},
    {"TurnTappedDuringAStepWaitsForIt", R::Walls, {{0.0f, SDL_KEYUP, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_d}}, 1, 1,
     false},
    {"HoldRepeatsAtTheStepRate", R::Walls, {{0.0f, SDL_KEYDOWN, SDLK_w}, {1.3f, SDL_KEYUP, SDLK_w}}, 3, 0, false},
    {"HoldShorterThanTheRepeatDelayIsATap", R::Walls, {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.2f, SDL_KEYUP, SDLK_w}}, 1, 0,
     false},
    {"ReleaseAfterTheHoldMovedAddsNothing", R::Walls, {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.35f, SDL_KEYUP, SDLK_w}}, 1, 0,
     false},
    {"HeldTurnSpins", R::Walls, {{0.0f, SDL_KEYDOWN, SDLK_d}, {1.0f, SDL_KEYUP, SDLK_d}}, 0, 4, false},
    {"LatestHeldKeyLeads", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.5f, SDL_KEYDOWN, SDLK_d}, {0.8f, SDL_KEYUP, SDLK_d}, {0.8f, SDL_KEYUP, SDLK_w}},
     1, 1, false},
    {"FocusLossThenItsReleases", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, lost, 0}, {0.1f, SDL_KEYUP, SDLK_w}}, 0, 0, false},
    {"ReleasesThenTheFocusLossInOneDrain", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_w}, {0.1f, lost, 0}}, 0, 0, false},
    {"FocusLossStopsAHoldThatHasMoved", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.5f, lost, 0}, {0.5f, SDL_KEYUP, SDLK_w}}, 1, 0, false},
    {"FocusLossWithEscapeHeldDoesNotQuit", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_ESCAPE}, {0.1f, lost, 0}, {0.1f, SDL_KEYUP, SDLK_ESCAPE}}, 0, 0, false},
    {"KeysActAgainAfterTheFocusComesBack", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, lost, 0}, {0.1f, SDL_KEYUP, SDLK_w}, {1.0f, SDL_KEYDOWN, SDLK_w},
      {1.1f, SDL_KEYUP, SDLK_w}},
     1, 0, false},
    {"FocusLossWithoutReleasesThenANewTap", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, lost, 0}, {1.0f, SDL_KEYDOWN, SDLK_w}, {1.1f, SDL_KEYUP, SDLK_w}}, 1, 0,
     false},
    {"EscapeActsOnItsRelease", R::Walls, {{0.0f, SDL_KEYDOWN, SDLK_ESCAPE}, {0.5f, SDL_KEYUP, SDLK_ESCAPE}}, 0, 0,
     true},
    {"RouteKeysDuringAStepAreLost", R::Open, {{0.0f, SDL_KEYUP, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_w}}, 1, 0, false},
    {"RouteIgnoresHolds", R::Open, {{0.0f, SDL_KEYDOWN, SDLK_w}, {1.3f, SDL_KEYUP, SDLK_w}}, 1, 0, false},
    {"RouteActsOnTheReleaseThatFollowsAFocusLoss", R::Open,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, lost, 0}, {0.1f, SDL_KEYUP, SDLK_w}}, 1, 0, false},
    {"TapInAPauseDoesNothingAfterIt", R::Walls,
     {{0.0f, pause, 0}, {0.1f, SDL_KEYDOWN, SDLK_w}, {0.2f, SDL_KEYUP, SDLK_w}, {0.5f, pause, 0}}, 0, 0, false},
    {"TurnTappedInAPauseDoesNotSpinAfterIt", R::Walls,
     {{0.0f, pause, 0}, {0.1f, SDL_KEYDOWN, SDLK_d}, {0.2f, SDL_KEYUP, SDLK_d}, {0.5f, pause, 0}}, 0, 0, false},
    {"HoldLetGoInAPauseEndsWithTheStepItBegan", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.5f, pause, 0}, {0.6f, SDL_KEYUP, SDLK_w}, {1.0f, pause, 0}}, 1, 0, false},
    {"KeyPressedInAPauseAndHeldPastItRepeats", R::Walls,
     {{0.0f, pause, 0}, {0.1f, SDL_KEYDOWN, SDLK_w}, {0.5f, pause, 0}, {1.4f, SDL_KEYUP, SDLK_w}}, 2, 0, false},
    {"FocusLostInAPauseDropsTheKeyHeld", R::Walls,
     {{0.0f, SDL_KEYDOWN, SDLK_w}, {0.1f, pause, 0}, {0.2f, lost, 0}, {0.3f, pause, 0}}, 0, 0, false},
    {"EscapeInAPauseQuits", R::Walls,
     {{0.0f, pause, 0}, {0.1f, SDL_KEYDOWN, SDLK_ESCAPE}, {0.2f, SDL_KEYUP, SDLK_ESCAPE}}, 0, 0, true},
    {"RouteKeyInAPauseIsLost", R::Open, {{0.0f, pause, 0}, {0.1f, SDL_KEYUP, SDLK_w}, {0.3f, pause, 0}}, 0, 0, false},
    {"RouteEscapeInAPauseQuits", R::Open, {{0.0f, pause, 0}, {0.1f, SDL_KEYUP, SDLK_ESCAPE}}, 0, 0, true},
    // Walks recorded under the original rules lost the release, so the key walked on alone to the corridor's end.
    {"TapInAPauseWalksOnUnderTheOriginalRules", R::Walls,
     {{0.0f, pause, 0}, {0.1f, SDL_KEYDOWN, SDLK_w}, {0.2f, SDL_KEYUP, SDLK_w}, {0.5f, pause, 0}}, 7, 0, false,
     R::Original},
    {"EscapeInAPauseWaitsForItsEndUnderTheOriginalRules", R::Walls,
     {{0.0f, pause, 0}, {0.1f, SDL_KEYDOWN, SDLK_ESCAPE}, {0.2f, SDL_KEYUP, SDLK_ESCAPE}}, 0, 0, false, R::Original},
    // Two taps, the second during the step that brings up a message, read for seconds and dismissed.
    {"TapWaitingWhenAMessageComesIsDropped", R::Walls,
     {{0.0f, SDL_KEYUP, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_d}, {2.0f, SDL_KEYUP, SDLK_RETURN}}, 1, 0, false, R::Mended,
     1},
    {"TapWaitingWhenAMessageComesTurnedAfterTheDismissalUnderTheOriginalRules", R::Walls,
     {{0.0f, SDL_KEYUP, SDLK_w}, {0.1f, SDL_KEYUP, SDLK_d}, {2.0f, SDL_KEYUP, SDLK_RETURN}}, 1, 1, false,
     R::Original, 1},
    {"TapAfterTheMessageIsDismissedActs", R::Walls,
     {{0.0f, SDL_KEYUP, SDLK_w}, {2.0f, SDL_KEYUP, SDLK_RETURN}, {2.1f, SDL_KEYUP, SDLK_d}}, 1, 1, false, R::Mended,
     1},
};

class HeldKeys : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldKeys, TheWalkEndsWhereTheKeysLeadUnderUnevenFrames)
{
    const HeldCase& c = GetParam();
    // The free walk eases its steps now, and replays its walks recorded before at an even pace.
    for (const R::Motion motion : {R::Linear, R::Eased}) {
        if (c.rules == R::Open && motion == R::Eased)
            continue;
        SCOPED_TRACE(motion == R::Eased ? "eased" : "linear");
        std::vector<CellPlan> corridor;
        for (int32_t row = 0; row < 8; ++row)
            corridor.push_back({0, row, row == c.messageRow ? std::vector<std::vector<const char*>>{{"Hier"}}
                                                            : std::vector<std::vector<const char*>>{}});
        PlayerWorld world(corridor);
        game::Player& player = world.start();
        player.rules = game::WalkRules(c.rules, motion, c.revision);
        game::InputHandler input(&player);

        // Frames of a stuttering clock: long, short and middling in turn.
        const float frameTimes[] = {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f};
        size_t next = 0;
        float now = 0.0f;
        for (int frame = 0; now < 4.0f; ++frame) {
            for (; next < c.events.size() && c.events[next].at <= now; ++next) {
                const TimedEvent& event = c.events[next];
                if (event.type == SDL_KEYDOWN)
                    input.handleKeyDown(eventOf(SDL_KEYDOWN, event.key));
                else if (event.type == SDL_KEYUP)
                    input.handleKeyUp(eventOf(SDL_KEYUP, event.key));
                else if (event.type == pause)
                    input.paused = !input.paused;
                else
                    input.focusLost();
            }
            // Paused, the scene keeps up with the keys and nothing else.
            const float dt = frameTimes[frame % 3];
            input.update(dt);
            if (!input.paused) {
                player.processQueue();
                player.update(dt);
            }
            now += dt;
        }

        EXPECT_FALSE(player.moving);
        EXPECT_TRUE(player.commandQueue.empty());
        EXPECT_EQ(player.row, c.rows);
        EXPECT_NEAR(world.camera.position.z, 3.0f * static_cast<float>(c.rows), 1e-4f);
        EXPECT_NEAR(world.camera.rotation.y, 90.0f * static_cast<float>(c.quarterTurns), 1e-3f);
        // Eased moves end on the grid itself.
        if (motion == R::Eased) {
            EXPECT_EQ(world.camera.position.z, 3.0f * static_cast<float>(c.rows));
            EXPECT_EQ(world.camera.rotation.y, 90.0f * static_cast<float>(c.quarterTurns));
        }
        EXPECT_EQ(input.quitRequested, c.quit);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeys, testing::ValuesIn(heldCases),
                         [](const testing::TestParamInfo<HeldCase>& test) { return std::string(test.param.name); });

// A step refused by a wall is the move for a tap: the player stays, the refusal counts, the next key acts.
TEST(HeldKeysAgainstAWall, RefusedHoldBumpsOnceAStepAndStays)
{
    PlayerWorld world({{0, 0, {}}, {0, 1, {}}});
    game::Player& player = world.start();
    player.rules = game::WalkRules(game::WalkRules::Walls);
    game::InputHandler input(&player);
    input.handleKeyDown(eventOf(SDL_KEYDOWN, SDLK_s));
    for (int frame = 0; frame < 60; ++frame) {
        input.update(1.0f / 60.0f);
        player.processQueue();
        player.update(1.0f / 60.0f);
    }
    // Held for a second against the void behind: refused at 0.25 s and once more a step's time later.
    EXPECT_EQ(player.row, 0);
    EXPECT_FLOAT_EQ(world.camera.position.z, 0.0f);
    EXPECT_EQ(player.refusedMoves, 2u);
    input.handleKeyUp(eventOf(SDL_KEYUP, SDLK_s));
    input.handleKeyUp(eventOf(SDL_KEYUP, SDLK_w));
    input.update(1.0f / 60.0f);
    EXPECT_TRUE(player.moving);
}

}
