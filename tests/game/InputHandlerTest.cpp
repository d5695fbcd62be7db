// The key bindings, driven with key events as SDL delivers them.
#include "game/InputHandler.h"

#include "PlayerWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A keyboard event as SDL's event queue hands it out.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod)
{
    SDL_Event event;
    SDL_zero(event);
    // All of SDL_Event's members share one union that starts with the type, so setting key.type
    // also sets event.type, which SDL code usually switches on.
    event.key.type = type;
    event.key.timestamp = 4711;
    event.key.windowID = 1;
    event.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
    event.key.repeat = 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

// The player and quit flag expected right after one key. No frame runs between the key and the
// checks, so the values show what the handler itself did.
struct PlayerState {
    bool quit;
    bool moving;
    // Kind and amount are compared only when moving is true, so rows that start no move carry
    // zeros here that are never checked.
    uint16_t kind;
    int32_t amount;
    bool blocked;
    bool casting;
    float lightClock;
};

// One row of the binding table. The type is part of the row because a press is also handed to
// handleKeyUp, which has to ignore it.
struct KeyCase {
    const char* name;
    Uint32 type;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    PlayerState after;
};

// Before every key: idle, blocked by a message, the spell light shining for 5 s, no cast running.
class KeyBindings : public testing::TestWithParam<KeyCase> {};

// Starts a fresh world for each row, sends a single event and compares the whole state, so a key
// that also changes something it should not fails too. The row's own expected moving flag decides
// whether the message is dismissed first.
TEST_P(KeyBindings, ReleasedKeyRunsItsBinding)
{
    const KeyCase& c = GetParam();
    // The plan has cells at rows 0 and 1 only. S, Q and E still expect a move although no cell
    // lies behind or beside the player, because the rules that start() sets by default do not
    // refuse a step for want of a cell.
    PlayerWorld world({{0, 0, {{"Hallo"}}}, {0, 1, {}}});
    game::Player& player = world.start();
    player.lightClock = 5.0f;
    // Movement keys are tried unblocked, since a block would refuse them.
    const bool movementKey = c.after.moving;
    if (movementKey)
        player.dismissMessage();
    game::InputHandler input(&player);

    input.handleKeyUp(keyEvent(c.type, c.sym, c.scancode, c.mod));

    EXPECT_EQ(input.quitRequested, c.after.quit);
    EXPECT_EQ(player.moving, c.after.moving);
    if (c.after.moving) {
        EXPECT_EQ(player.actionKind, c.after.kind);
        EXPECT_EQ(player.actionAmount, c.after.amount);
    }
    EXPECT_EQ(player.blocked, c.after.blocked);
    EXPECT_EQ(player.casting, c.after.casting);
    // Exact comparison works because no time passes after the clock is set: it is still 5 unless
    // the key replaced it, as K does with 60.
    EXPECT_EQ(player.lightClock, c.after.lightClock);
    // Keys act on the player directly and never go through its queue.
    EXPECT_TRUE(player.commandQueue.empty());
}

// Equals the state before the key: blocked, idle, light at 5 s. Rows that use it claim that the
// event changed nothing, so a change to the setup in the test has to be repeated here.
const PlayerState untouched = {false, false, 0, 0, true, false, 5.0f};

// Amounts are in world units for steps and in degrees for turns. Forward is negative: W gives -3,
// yet the walk ends at z = +3, one cell further on. D turns by +90, A by -90.
const KeyCase keyCases[] = {
    {"Escape", SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {true, false, 0, 0, true, false, 5.0f}},
    {"W", SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_NONE, {false, true, game::Player::Step, -3, false, false, 5.0f}},
    {"S", SDL_KEYUP, SDLK_s, SDL_SCANCODE_S, KMOD_NONE, {false, true, game::Player::Step, 3, false, false, 5.0f}},
    {"Q", SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, {false, true, game::Player::Sidestep, 3, false, false, 5.0f}},
    {"E", SDL_KEYUP, SDLK_e, SDL_SCANCODE_E, KMOD_NONE, {false, true, game::Player::Sidestep, -3, false, false, 5.0f}},
    {"A", SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {false, true, game::Player::Turn, -90, false, false, 5.0f}},
    {"D", SDL_KEYUP, SDLK_d, SDL_SCANCODE_D, KMOD_NONE, {false, true, game::Player::Turn, 90, false, false, 5.0f}},
    {"Return", SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {false, false, 0, 0, false, false, 5.0f}},
    // The spell is a command like the moves: a message's block holds it back.
    {"L", SDL_KEYUP, SDLK_l, SDL_SCANCODE_L, KMOD_NONE, untouched},
    {"K", SDL_KEYUP, SDLK_k, SDL_SCANCODE_K, KMOD_NONE, {false, false, 0, 0, true, false, 60.0f}},
    // SDL reports a shifted letter with its unshifted key code.
    {"ShiftW", SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_LSHIFT, {false, true, game::Player::Step, -3, false, false, 5.0f}},
    {"CapsLockD", SDL_KEYUP, SDLK_d, SDL_SCANCODE_D, KMOD_CAPS, {false, true, game::Player::Turn, 90, false, false, 5.0f}},
    {"ShiftK", SDL_KEYUP, SDLK_k, SDL_SCANCODE_K, KMOD_RSHIFT, {false, false, 0, 0, true, false, 60.0f}},
    {"KeypadEnterIsNotEnter", SDL_KEYUP, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, untouched},
    {"UnboundX", SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, KMOD_NONE, untouched},
    {"PressOfEscape", SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, untouched},
    {"PressOfReturn", SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, untouched},
    {"PressOfL", SDL_KEYDOWN, SDLK_l, SDL_SCANCODE_L, KMOD_NONE, untouched},
};

// GoogleTest builds the test names from these strings, so each must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyBindings, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& test) { return std::string(test.param.name); });

TEST(KeyBindingsPress, PressedMovementKeyDoesNotMove)
{
    PlayerWorld world({{0, 0, {}}, {0, 1, {}}});
    game::Player& player = world.start();
    game::InputHandler input(&player);
    // A press goes to the release handler on purpose: the event's type decides, not the method
    // called. The same key as a release then moves the player, which shows that the press alone
    // was the reason for standing still.
    input.handleKeyUp(keyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    EXPECT_FALSE(player.moving);
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    EXPECT_TRUE(player.moving);
}

TEST(KeyBindingsDuringActions, MovementKeyDuringAStepIsLostButSpellKeysAct)
{
    PlayerWorld world({{0, 0, {}}, {0, 1, {}}});
    game::Player& player = world.start();
    game::InputHandler input(&player);
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    // 0.2 s leaves the step unfinished, so the next three keys arrive while the player is moving.
    world.runFrames(2, 0.1f);
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE));
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_l, SDL_SCANCODE_L, KMOD_NONE));
    EXPECT_TRUE(player.casting);
    // Two seconds is ample for a move that had been kept for later to show itself. A kept W would
    // end at z = 6 and a kept A would leave the rotation at -90.
    world.runFrames(20, 0.1f);
    EXPECT_NEAR(world.camera.position.z, 3.0f, 1e-5f);
    EXPECT_EQ(world.camera.rotation.y, 0.0f);
    EXPECT_FALSE(player.moving);
}

// For 3.5 s after the spell's key the player walks on, in the free walk as on the route; a cast asked for during a
// step of the free walk waits for it, and a message that comes up meanwhile stays until Enter.
TEST(KeyBindingsDuringActions, SpellKeyNeitherHoldsTheWalkNorLiftsAMessage)
{
    for (const game::WalkRules::Kind kind : {game::WalkRules::Open, game::WalkRules::Walls}) {
        const bool route = kind == game::WalkRules::Open;
        SCOPED_TRACE(route ? "route" : "free walk");
        // Row 2 holds the message, so the first step ends on a plain cell and only the second one
        // brings up the block, while the spell is still running.
        PlayerWorld world({{0, 0, {}}, {0, 1, {}}, {0, 2, {{"Hier"}}}});
        game::Player& player = world.start(3.0f, game::WalkRules(kind));
        game::InputHandler input(&player);
        // Follows the release with one input.update, because in the free walk a tap takes effect
        // there. world.runFrames is given no input handler, so the update is made here.
        const auto tap = [&](SDL_Keycode sym, SDL_Scancode scancode) {
            input.handleKeyUp(keyEvent(SDL_KEYUP, sym, scancode, KMOD_NONE));
            input.update(0.1f);
        };
        tap(SDLK_l, SDL_SCANCODE_L);
        ASSERT_TRUE(player.casting);
        EXPECT_FALSE(player.blocked);
        tap(SDLK_w, SDL_SCANCODE_W);
        EXPECT_TRUE(player.moving);
        world.runFrames(2, 0.1f);
        // Cast again half way: the route casts at once, the free walk once the step is over.
        tap(SDLK_l, SDL_SCANCODE_L);
        world.runFrames(4, 0.1f);
        EXPECT_EQ(player.row, 1);
        // Four frames have passed since the second cast was asked for. The route restarted its
        // clock at once and shows 0.4 s; the free walk spent three of them finishing the step and
        // shows 0.1 s.
        EXPECT_NEAR(player.castElapsed, route ? 0.4f : 0.1f, 1e-5f);

        tap(SDLK_w, SDL_SCANCODE_W);
        // Four seconds cover both the step and the rest of the 3.5 s cast. The step ends first, so
        // the cast runs out while the message is up, and the block checked below has outlived it.
        world.runFrames(40, 0.1f);
        ASSERT_EQ(player.row, 2);
        EXPECT_FALSE(player.casting);
        EXPECT_TRUE(player.blocked);
        // One byte for each letter of "Hier": the text is still drawn, not just the block kept.
        EXPECT_EQ(world.textBytesOnScreen(), 4u);
        // Cast while the message blocks: held back like a step.
        tap(SDLK_l, SDL_SCANCODE_L);
        EXPECT_FALSE(player.casting);
    }
}

TEST(KeyBindingsDuringActions, SpellKeyUnderTheOriginalRulesCastAtOnceAndItsEndLiftedTheBlock)
{
    // The message lies on the starting cell, so the player is blocked before the key comes. These
    // rules cast all the same, where the mended ones refuse.
    PlayerWorld world({{0, 0, {{"Hallo"}}}, {0, 1, {}}});
    game::Player& player =
        world.start(3.0f, game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased, game::WalkRules::Original));
    game::InputHandler input(&player);
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_l, SDL_SCANCODE_L, KMOD_NONE));
    input.update(0.1f);
    EXPECT_TRUE(player.casting);
    EXPECT_TRUE(player.blocked);
    // Four seconds outlast the cast, whose end clears the block without Enter. The five bytes of
    // "Hallo" stay on screen, so block and text are separate states.
    world.runFrames(40, 0.1f);
    EXPECT_FALSE(player.casting);
    EXPECT_FALSE(player.blocked);
    EXPECT_EQ(world.textBytesOnScreen(), 5u);
}

TEST(KeyBindingsDuringActions, SpellKeyDuringTheCastRestartsIt)
{
    PlayerWorld world({{0, 0, {}}});
    game::Player& player = world.start();
    game::InputHandler input(&player);
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_l, SDL_SCANCODE_L, KMOD_NONE));
    // Two seconds in, the first cast is still running, so a clock back at 0 can only come from the
    // second key.
    world.runFrames(20, 0.1f);
    // The camera is turned directly, without a Turn action, so that the restart has a new
    // direction to pick up. The glitter must then lie 0.8 along x from the player, not where the
    // first cast put it.
    world.camera.rotation.y = -90.0f;
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_l, SDL_SCANCODE_L, KMOD_NONE));
    EXPECT_EQ(player.castElapsed, 0.0f);
    EXPECT_NEAR(world.shown().glitterSpot.x, 0.8f, 1e-5f);
    EXPECT_NEAR(world.shown().glitterSpot.z, 0.0f, 1e-5f);
}

TEST(KeyBindingsQuit, QuitStaysRequested)
{
    PlayerWorld world({{0, 0, {}}});
    // The handler keeps a pointer to the player that the world owns, so the world is declared
    // first and outlives it.
    game::InputHandler input(&world.start());
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE));
    // A later key with another binding must not clear the request, since the flag may be read only
    // after several events.
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    EXPECT_TRUE(input.quitRequested);
}

} // namespace

namespace {

TEST(KeyBindingsRebound, ForwardOnIStepsWithIAndWDoesNothing)
{
    PlayerWorld world({{0, 0, {}}, {0, 1, {}}});
    game::Player& player = world.start();
    game::InputHandler input(&player);
    game::KeyBindings bindings;
    // An empty result means that no entry was turned down. Without this assertion a failed rebind
    // would show up only as confusing key failures below.
    ASSERT_TRUE(bindings.rebind({{"forward", "i", ""}, {"quit", "x", ""}}).empty());
    // The handler works with its default keys until the changed bindings are handed over, so this
    // has to come before the first event.
    input.bindKeys(bindings);
    EXPECT_EQ(input.boundKeys().key(level::Command::Forward), SDLK_i);

    // Rebinding replaces a key and does not add a second one: W and Escape, the defaults for these
    // two commands, must now do nothing.
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE));
    EXPECT_FALSE(player.moving);
    EXPECT_FALSE(input.quitRequested);

    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_i, SDL_SCANCODE_I, KMOD_NONE));
    EXPECT_TRUE(player.moving);
    // Half a second is enough for the whole step, so the camera stands on the next cell, 3 units
    // on.
    world.runFrames(5, 0.1f);
    EXPECT_NEAR(world.camera.position.z, 3.0f, 1e-5f);
    input.handleKeyUp(keyEvent(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, KMOD_NONE));
    EXPECT_TRUE(input.quitRequested);
}

}
