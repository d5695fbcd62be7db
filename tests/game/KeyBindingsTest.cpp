// The keys a start-up script asks for: which are taken, which keep their defaults, and what is said about them.
#include "game/InputHandler.h"
#include "game/KeyBindings.h"

#include "PlayerWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Request = game::KeyBindings::Request;

// One row of the rebinding table. The name becomes part of the test's own name, so it must be
// unique within the table and hold only letters, digits or underscores, which is all googletest
// accepts there.
struct RebindCase {
    const char* name;
    // Each request holds an action name, a key name and a third string. Where the third is filled,
    // as in ValueThatIsNoName, its text is what the report says in place of a complaint about the
    // key.
    std::vector<Request> requests;
    // The actions whose keys end up other than their defaults.
    std::map<std::string, int32_t> changed;
    // Compared as a whole vector, so the wording, the number and the order of the reports all
    // count.
    std::vector<std::string> reports;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of RebindCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const RebindCase& c, std::ostream* out)
{
    *out << c.name;
}

class Rebinding : public testing::TestWithParam<RebindCase> {};

TEST_P(Rebinding, TakesGoodEntriesAndReportsEachBadOneWhichKeepsItsDefault)
{
    const RebindCase& c = GetParam();
    // A second, untouched object supplies the defaults, so the table needs to list nothing but the
    // keys that change.
    const game::KeyBindings defaults;
    game::KeyBindings bindings;
    // The call both changes the keys and returns the reports. A mismatch here doesn't end the
    // test, so the keys are still compared when only the wording of a report is off.
    EXPECT_EQ(bindings.rebind(c.requests), c.reports);
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action) {
        SCOPED_TRACE(game::KeyBindings::actionName(action));
        const auto change = c.changed.find(game::KeyBindings::actionName(action));
        // An action missing from the changed map must still hold its default. A row with an empty
        // map therefore checks that every key was left alone, not that the keys don't matter.
        EXPECT_EQ(bindings.keys[action], change == c.changed.end() ? defaults.keys[action] : change->second);
    }
    // Whatever was asked, no key is left with two actions.
    for (size_t a = 0; a < game::KeyBindings::actionCount; ++a)
        for (size_t b = a + 1; b < game::KeyBindings::actionCount; ++b)
            EXPECT_NE(bindings.keys[a], bindings.keys[b]) << a << " and " << b;
}

// Clashes are judged on the outcome of all the requests together, not one entry at a time. In
// TwoActionsSwapTheirKeys forward asks for s, which is back's default, but back moves to w in the
// same list, so both are taken and nothing is reported. In KeyOfAnActionLeftAlone cast keeps l, so
// forward can't have it and stays on w.
const RebindCase rebindCases[] = {
    {"NothingAsked", {}, {}, {}},
    {"ForwardOnI", {{"forward", "i", ""}}, {{"forward", SDLK_i}}, {}},
    {"TheIssuesExample",
     {{"forward", "w", ""}, {"back", "s", ""}, {"left", "q", ""}, {"right", "e", ""}, {"turn_left", "a", ""},
      {"turn_right", "d", ""}, {"dismiss", "return", ""}, {"cast", "l", ""}, {"end_light", "k", ""},
      {"quit", "escape", ""}},
     {},
     {}},
    {"NamesAsSdlWritesThemInAnyCase",
     {{"dismiss", "Space", ""}, {"quit", "Q", ""}, {"left", "left", ""}, {"right", "Right", ""},
      {"cast", "keypad enter", ""}},
     {{"dismiss", SDLK_SPACE}, {"quit", SDLK_q}, {"left", SDLK_LEFT}, {"right", SDLK_RIGHT}, {"cast", SDLK_KP_ENTER}},
     {}},
    {"TwoActionsSwapTheirKeys", {{"forward", "s", ""}, {"back", "w", ""}}, {{"forward", SDLK_s}, {"back", SDLK_w}}, {}},
    {"UnknownAction",
     {{"jump", "space", ""}},
     {},
     {"keys.jump: no such action (the actions are forward, back, left, right, turn_left, turn_right, dismiss, cast, "
      "end_light, quit)"}},
    {"UnknownKeyName", {{"forward", "enter", ""}}, {}, {"keys.forward: no key is named \"enter\"; forward keeps w"}},
    {"EmptyKeyName", {{"cast", "", ""}}, {}, {"keys.cast: no key is named \"\"; cast keeps l"}},
    {"ValueThatIsNoName",
     {{"quit", "", "a key name is a string, not a number"}},
     {},
     {"keys.quit: a key name is a string, not a number; quit keeps escape"}},
    {"ScreenshotKeyIsTaken", {{"forward", "f12", ""}}, {}, {"keys.forward: f12 takes screenshots; forward keeps w"}},
    // The scene's own keys are refused as the screenshot's is; upper case names the same key.
    {"SceneKeysAreTaken",
     {{"forward", "m", ""}, {"back", "F1", ""}, {"cast", "P", ""}, {"quit", "f11", ""}},
     {},
     {"keys.forward: m shows the map; forward keeps w", "keys.back: f1 shows the help; back keeps s",
      "keys.cast: p pauses the walk; cast keeps l", "keys.quit: f11 switches fullscreen; quit keeps escape"}},
    {"KeyOfAnActionLeftAlone", {{"forward", "l", ""}}, {}, {"keys.forward: l is cast's key too; forward keeps w"}},
    {"TwoEntriesOnOneKeyTheLaterGivesWay",
     {{"forward", "i", ""}, {"back", "i", ""}},
     {{"forward", SDLK_i}},
     {"keys.back: i is forward's key too; back keeps s"}},
    // Giving way brings back's default, which turn_left took, so turn_left gives way in its turn.
    {"GivingWayCanMakeAnotherClash",
     {{"back", "l", ""}, {"turn_left", "s", ""}},
     {},
     {"keys.back: l is cast's key too; back keeps s", "keys.turn_left: s is back's key too; turn_left keeps a"}},
    {"GoodAndBadTogether",
     {{"forward", "i", ""}, {"back", "nope", ""}, {"teleport", "t", ""}},
     {{"forward", SDLK_i}},
     {"keys.back: no key is named \"nope\"; back keeps s",
      "keys.teleport: no such action (the actions are forward, back, left, right, turn_left, turn_right, dismiss, "
      "cast, end_light, quit)"}},
};

// The generator turns each row's name into the test's suffix; googletest would number the rows
// otherwise.
INSTANTIATE_TEST_SUITE_P(Requests, Rebinding, testing::ValuesIn(rebindCases),
                         [](const testing::TestParamInfo<RebindCase>& test) { return std::string(test.param.name); });

TEST(KeyBindings, DefaultsAreTheKeysOfAFreshInputHandler)
{
    PlayerWorld world({{0, 0, {}}});
    const game::InputHandler input(&world.start());
    const game::KeyBindings defaults;
    // The order has to be that of the action indices, forward first and quit last, because the
    // loop below reads this array, the expected codes and the keys with one and the same index.
    const int32_t fields[] = {input.keyForward,  input.keyBackward,  input.keyStrafeLeft, input.keyStrafeRight,
                              input.keyTurnLeft, input.keyTurnRight, input.keyDismiss,    input.keySpell,
                              input.keyEndLight, input.keyQuit};
    // Written out as literals so that a default changed in both the handler and the bindings still
    // fails here.
    const int32_t expected[] = {SDLK_w, SDLK_s, SDLK_q, SDLK_e, SDLK_a, SDLK_d, SDLK_RETURN, SDLK_l, SDLK_k, SDLK_ESCAPE};
    for (size_t action = 0; action < game::KeyBindings::actionCount; ++action) {
        SCOPED_TRACE(game::KeyBindings::actionName(action));
        EXPECT_EQ(fields[action], expected[action]);
        EXPECT_EQ(defaults.keys[action], expected[action]);
        // The handler's fields and the bindings it hands out are checked apart, so a field mapped
        // to the wrong action shows up even when both sets of defaults are right.
        EXPECT_EQ(input.boundKeys().keys[action], expected[action]);
    }
}

TEST(KeyBindings, ActionNamesFindTheirActions)
{
    using game::KeyBindings;
    // actionNamed gives an index, which is good for the actions table only when the name is known.
    // An unknown name gives actionCount, one past the last action, so callers have to compare
    // before they index.
    EXPECT_EQ(KeyBindings::actions[KeyBindings::actionNamed("forward")], level::Command::Forward);
    EXPECT_EQ(KeyBindings::actions[KeyBindings::actionNamed("left")], level::Command::Left);
    EXPECT_EQ(KeyBindings::actions[KeyBindings::actionNamed("end_light")], level::Command::EndLight);
    EXPECT_EQ(KeyBindings::actions[KeyBindings::actionNamed("quit")], level::Command::Quit);
    // A route may wait; no key does.
    EXPECT_EQ(KeyBindings::actionNamed("wait"), KeyBindings::actionCount);
    // Action names are matched with their case, unlike key names, where "Q" and "q" are the same
    // key.
    EXPECT_EQ(KeyBindings::actionNamed("Forward"), KeyBindings::actionCount);
    EXPECT_EQ(KeyBindings::actionNamed(""), KeyBindings::actionCount);
}

}
