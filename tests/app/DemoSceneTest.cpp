// The whole demo scene on a real GL context, driven with a fixed time step: the route, the choreography, the keys and the pictures.
#include "app/DemoScene.h"
#include "readback/FrameReadback.h"
#include "support/BuildPaths.h"

#include "app/HelpOverlay.h"
#include "app/MapOverlay.h"
#include "app/PlayerView.h"
#include "app/SceneOverlays.h"
#include "game/Camera.h"
#include "game/ILight.h"
#include "game/Player.h"
#include "game/SpellLight.h"
#include "game/Tile.h"
#include "game/TorchLight.h"
#include "game/WalkCheck.h"
#include "gui/Compass.h"
#include "gui/TextLabel.h"
#include "gui/TimeBar.h"
#include "level/LevelFile.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "render/GameRenderer.h"
#include "RunTreeCopy.h"
#include "support/BuiltInLevel.h"
#include "support/GlTest.h"
#include "support/LabelInk.h"
#include "support/PictureFiles.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The scene is advanced by this step and not by the wall clock, so 60 updates are one second of
// the scene however long they take to run.
const float frameTime = 1.0f / 60.0f;
// The number of codes queued in a scene that starts with the route. codesTaken() counts from it
// and the stops below are keyed by that count, so a change to the route needs all of them changed
// together.
const size_t routeLength = 116;

// A release as SDL would deliver it. Zeroing the event first also leaves the modifiers empty, so a
// Return made here is a plain Enter and not the alt+return that the help lists for fullscreen.
SDL_Event keyRelease(SDL_Keycode sym, SDL_Scancode scancode)
{
    SDL_Event event;
    SDL_zero(event);
    event.key.type = SDL_KEYUP;
    event.key.windowID = 1;
    event.key.state = SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}

// Where the eye looks, from its yaw.
glm::vec3 lookDirection(const Camera& camera)
{
    // Yaw 0 gives (0, 0, 1) and yaw 90 gives (-1, 0, 0). Pitch is left out, so the direction
    // always lies level.
    const float yaw = glm::radians(camera.rotation.y);
    return glm::vec3(-std::sin(yaw), 0.0f, std::cos(yaw));
}

// The scene drawn as its updates left it. The swap may leave the frame before last in the back buffer,
// so the same state is drawn twice before the back buffer is read.
Picture drawnPicture(DemoScene& scene, const Window& window)
{
    scene.render();
    scene.render();
    return readback::backBuffer(window.width, window.height);
}

// The mean distance between two pictures per colour channel, on the scale 0 to 255, with alpha
// skipped. Both must have the same size, because the loop runs over the first one's bytes. One
// pixel that differs by 30 in red alone gives 30 / 3 = 10.
double meanDifference(const Picture& a, const Picture& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
    return sum / (a.rgba.size() / 4 * 3);
}

// The first line of a label's text.
std::string firstLine(const gui::TextLabel& label)
{
    // Without a line break find returns npos, and substr then gives the whole text.
    return label.getText().substr(0, label.getText().find('\n'));
}

// Runs the scene until the player stands still; the first update takes the keys released before it.
void settle(DemoScene& scene)
{
    scene.update(frameTime);
    // At most 120 more updates, two seconds of the scene, so a player who never comes to rest ends
    // the loop and leaves the failure to the caller's checks.
    for (int i = 0; i < 120 && scene.getPlayer().moving; ++i)
        scene.update(frameTime);
}

// Starts a scene in a copy of the run tree whose start-up script is the given text; its standard error is returned.
std::string sceneWithScript(std::unique_ptr<DemoScene>& scene, Window* window, bool withRoute, const std::string& script)
{
    // The old scene goes before the new one is built; assigning over it would have both alive
    // during the construction.
    scene.reset();
    RunTreeCopy tree(DUNGEON_RUN_DIR);
    tree.replace("assets/lua/sample_script.lua", script);
    char here[4096];
    // These checks are EXPECT and not ASSERT because a fatal assertion can only be used in a
    // function that returns void.
    EXPECT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(chdir(tree.directory().c_str()), 0);
    // Capturing starts just before the construction, so the returned text holds the start-up's
    // reports and nothing from the scene before.
    testing::internal::CaptureStderr();
    // The same seed as in SetUp, so scenes that differ only in their script can be compared pixel
    // by pixel.
    srand(1);
    scene = std::make_unique<DemoScene>(window, withRoute);
    const std::string err = testing::internal::GetCapturedStderr();
    // The working directory belongs to the whole process, so it is put back before the tree copy
    // goes out of scope and before other code uses a relative path.
    EXPECT_EQ(chdir(here), 0);
    return err;
}

// Each test begins with a fresh scene that walks the route. Tests of the free walk or of a script
// replace it, and any pointer or reference taken from the old scene is dead after that.
class DemoSceneTest : public GlTest {
protected:
    void SetUp() override
    {
        // The base's set-up comes first, because the scene is built on the base's window.
        GlTest::SetUp();
        // A fixed seed, so the flicker and the particles are the same in every run.
        srand(1);
        scene = std::make_unique<DemoScene>(window);
    }
    void TearDown() override { scene.reset(); }

    // Only meaningful in a scene with the route: without it the queue is empty from the start and
    // this already gives 116. The sizes are unsigned, so a queue longer than the route would wrap
    // round.
    size_t codesTaken() const { return routeLength - scene->getPlayer().commandQueue.size(); }

    std::unique_ptr<DemoScene> scene;
};

// Checks the start state after a single step: which light holds which place in the list, and that
// the fireball's light sits on the flame.
TEST_F(DemoSceneTest, FirstFrameLightsTheWallTorchFirstWithTheSpellOff)
{
    ASSERT_EQ(scene->getPlayer().commandQueue.size(), routeLength);
    stepScene(*scene, frameTime);
    const std::vector<game::ILight*>& lights = scene->getLights();
    ASSERT_EQ(lights.size(), 3u);
    // The list holds base pointers, so the lights are compared by identity as ILight and not by
    // their values.
    EXPECT_EQ(lights[0], static_cast<const game::ILight*>(&scene->getWallTorch()));
    EXPECT_EQ(lights[1], static_cast<const game::ILight*>(&scene->getSpellLight()));
    EXPECT_EQ(lights[2], static_cast<const game::ILight*>(&scene->getFireballLight()));
    EXPECT_EQ(scene->getSpellLight().power, 0.0f);
    const glm::vec4 fireball = scene->getFireballLight().position;
    EXPECT_EQ(glm::vec3(fireball), scene->getFlameEmitter().position);
    EXPECT_EQ(fireball.w, 1.0f);
    // One frame carries the fireball 1.5 / 60 = 0.025 along x and 0.2 / 60 = 0.0033 down, which
    // the tolerances just allow. It does not move along z on this side, so z is compared more
    // tightly.
    EXPECT_NEAR(fireball.x, 24.0f, 0.03f);
    EXPECT_NEAR(fireball.y, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(fireball.z, 27.0f);
    EXPECT_FLOAT_EQ(scene->getCamera()->position.y, 1.2f);
    saveArtefact(drawnPicture(*scene, *window), "scene_first_frame");
}

// What the scene held at the end of the update in which the flame turned a corner, with the time
// at which that was.
struct CornerTurn {
    float seconds;
    glm::vec3 lightBeforeSnap;
    glm::vec3 flame;
    glm::vec3 smoke;
    glm::vec3 flameDrift;
    glm::vec3 smokeDrift;
};

// Finds the corners by watching the flame's drift, which changes only there, and then compares the
// four turns with the square's corners.
TEST_F(DemoSceneTest, FireballCirclesItsSquareInSixteenSeconds)
{
    std::vector<CornerTurn> turns;
    glm::vec3 drift = scene->getFlameEmitter().drift;
    float seconds = 0.0f;
    // Half a second more than one round, which leaves room for turns that come a few frames late;
    // a fifth turn would be due only at 20 s.
    while (seconds < 16.5f) {
        scene->update(frameTime);
        seconds += frameTime;
        const ParticleEmitter& flame = scene->getFlameEmitter();
        if (flame.drift != drift) {
            drift = flame.drift;
            const ParticleEmitter& smoke = scene->getSmokeEmitter();
            // The light's place is recorded beside the flame's because the update sets them at
            // different moments: the light still shows where the flame was before it was put on
            // the corner.
            turns.push_back({seconds, glm::vec3(scene->getFireballLight().position), flame.position, smoke.position,
                             flame.drift, smoke.drift});
        }
    }

    struct Expected {
        float seconds;
        glm::vec3 corner;
        glm::vec3 flameDrift;
        glm::vec3 smokeDrift;
    };
    // A side is 6 long and the flame covers 1.5 a second, hence 4 s. The smoke drifts at 1.4 and
    // would be only 5.6 along by then, so finding it exactly on the corner shows that it is put
    // there with the flame.
    const Expected expected[] = {
        {4.0f, {18.0f, 0.4f, 27.0f}, {0.0f, 0.2f, -1.5f}, {0.0f, 0.15f, -1.4f}},
        {8.0f, {18.0f, 1.2f, 21.0f}, {1.5f, -0.2f, 0.0f}, {1.4f, -0.15f, 0.0f}},
        {12.0f, {24.0f, 0.4f, 21.0f}, {0.0f, 0.2f, 1.5f}, {0.0f, 0.15f, 1.4f}},
        {16.0f, {24.0f, 1.2f, 27.0f}, {-1.5f, -0.2f, 0.0f}, {-1.4f, -0.15f, 0.0f}},
    };
    ASSERT_EQ(turns.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each side takes 4 s and the flame turns only once it is past the corner, up to a frame later.
        const float sideStart = i == 0 ? 0.0f : turns[i - 1].seconds;
        EXPECT_NEAR(turns[i].seconds - sideStart, 4.0f, 1.5f * frameTime);
        // Each side starts from the late turn before it, so lateness adds up: 1.5 frames are
        // allowed at the first corner and 6 frames, 0.1 s, at the fourth.
        EXPECT_NEAR(turns[i].seconds, expected[i].seconds, (i + 1) * 1.5f * frameTime);
        // Compared exactly, since the turn assigns the corner's coordinates; a position that was
        // only summed up frame by frame would miss them.
        EXPECT_EQ(turns[i].flame, expected[i].corner);
        EXPECT_EQ(turns[i].smoke, expected[i].corner);
        EXPECT_EQ(turns[i].flameDrift, expected[i].flameDrift);
        EXPECT_EQ(turns[i].smokeDrift, expected[i].smokeDrift);
        // The light took the flame's place before the snap: at most one frame's travel past the corner.
        EXPECT_LT(glm::distance(turns[i].lightBeforeSnap, expected[i].corner), 0.03f);
        EXPECT_NE(turns[i].lightBeforeSnap, expected[i].corner);
    }
}

// Moves the eye by hand and looks at the order of the lights, with no walking involved.
TEST_F(DemoSceneTest, EyeAtSeventeenPutsTheFireballLightFirst)
{
    struct Case {
        float x;
        bool fireballFirst;
    };
    // The limit itself belongs to the fireball's side, as 17 and 16.999 show, and -17 shows that
    // the sign of x counts and not its distance from zero.
    const Case cases[] = {{17.0f, true}, {16.999f, false}, {24.0f, true}, {0.0f, false}, {-17.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        scene->getCamera()->position.x = c.x;
        // A step of zero seconds runs the ordering without letting time pass, so the eye set above
        // is the one that decides.
        scene->update(0.0f);
        const std::vector<game::ILight*>& lights = scene->getLights();
        const game::ILight* fireball = &scene->getFireballLight();
        const game::ILight* torch = &scene->getWallTorch();
        EXPECT_EQ(lights[0], c.fireballFirst ? fireball : torch);
        // Only the two outer places are exchanged; the spell's light keeps the middle one
        // whichever comes first.
        EXPECT_EQ(lights[1], static_cast<const game::ILight*>(&scene->getSpellLight()));
        EXPECT_EQ(lights[2], c.fireballFirst ? torch : fireball);
    }
}

// Where the eye stands and looks once this many codes have been taken and the player is at rest.
// Coordinates are in world units, with tiles 3 apart.
struct RouteStop {
    size_t code;
    float x;
    float z;
    glm::vec3 look;
};

// On the map +z is north and +x is west, so a left turn from plusZ gives plusX.
const glm::vec3 plusX(1.0f, 0.0f, 0.0f);
const glm::vec3 minusX(-1.0f, 0.0f, 0.0f);
const glm::vec3 plusZ(0.0f, 0.0f, 1.0f);
const glm::vec3 minusZ(0.0f, 0.0f, -1.0f);

// Not every code has an entry. Neighbouring entries with the same place are turns, as from code 11
// to 15, and a change of place across the look is a sideways step: between codes 75 and 79 x falls
// from 21 to 18 while the eye keeps looking along +z.
const RouteStop routeStops[] = {
    {5, 0, 3, plusZ},     {10, 0, 6, plusZ},    {11, 0, 9, plusZ},    {15, 0, 9, plusX},    {18, 3, 9, plusX},
    {21, 3, 9, plusZ},    {24, 3, 12, plusZ},   {30, 3, 12, plusX},   {33, 6, 12, plusX},   {36, 9, 12, plusX},
    {42, 9, 12, plusX},   {44, 9, 12, minusZ},  {47, 9, 12, plusX},   {48, 12, 12, plusX},  {49, 15, 12, plusX},
    {50, 18, 12, plusX},  {51, 21, 12, plusX},  {52, 24, 12, plusX},  {54, 24, 12, plusZ},  {55, 24, 12, minusX},
    {57, 24, 12, minusX}, {58, 21, 12, minusX}, {60, 21, 12, plusZ},  {62, 21, 15, plusZ},  {67, 21, 18, plusZ},
    {75, 21, 21, plusZ},  {79, 18, 21, plusZ},  {106, 18, 24, plusZ}, {110, 18, 24, plusX},
};

struct EyeState {
    glm::vec3 position;
    glm::vec3 look;
};

TEST_F(DemoSceneTest, RouteWalksItsPathAndTheSpellLightComesOnAfterTheCast)
{
    const std::vector<size_t> pictureStops = {5, 24, 62, 79, 110};
    std::map<size_t, EyeState> settled;
    std::map<size_t, Picture> pictures;
    float lowest = 1.2f;
    float highest = 1.2f;
    bool castingWhenLightWasEnded = false;
    bool spellLightSeenBeforeCastEnded = false;
    bool castEnded = false;
    bool wasCasting = false;
    // The six messages by their tile, each laid out one quad per byte when the eye arrives there.
    const std::map<std::pair<long, long>, const char*> messages = {
        {{0, 1}, "Ganz schoen muffig hier unten"}, {{0, 3}, "Ooooh!! Da ist er!"},
        {{1, 4}, "Der Schatz!!"},                  {{3, 4}, "Etwas mehr Licht waere gut."},
        {{7, 5}, "Ein Drache!"},                   {{7, 6}, "Und ein Feuerball!"},
    };
    std::set<std::pair<long, long>> messagesShown;
    bool messageAwaitsDismissal = false;
    std::pair<long, long> lastCell(0, 0);
    float seconds = 0.0f;
    while (seconds < 120.0f && !(codesTaken() == routeLength && !scene->getPlayer().moving)) {
        const size_t before = codesTaken();
        const std::vector<int32_t>& queue = scene->getPlayer().commandQueue;
        const int32_t nextCode = queue.empty() ? -1 : queue.front();
        scene->update(frameTime);
        seconds += frameTime;
        const game::Player& player = scene->getPlayer();
        const Camera& camera = *scene->getCamera();
        const size_t quadsOnScreen = scene->getRenderer().overlayTextList().size();
        const std::pair<long, long> cell(std::lround(camera.position.x / 3.0f), std::lround(camera.position.z / 3.0f));
        if (!player.moving && cell != lastCell) {
            lastCell = cell;
            const auto message = messages.find(cell);
            if (message != messages.end()) {
                SCOPED_TRACE(message->second);
                EXPECT_EQ(quadsOnScreen, std::strlen(message->second));
                messagesShown.insert(cell);
                messageAwaitsDismissal = true;
            }
        }
        if (codesTaken() > before && nextCode == level::Command::Dismiss && messageAwaitsDismissal) {
            EXPECT_EQ(quadsOnScreen, 0u) << "after the dismissal that follows code " << before;
            messageAwaitsDismissal = false;
        }
        lowest = std::min(lowest, camera.position.y);
        highest = std::max(highest, camera.position.y);
        if (before < 57 && codesTaken() >= 57)
            castingWhenLightWasEnded = player.casting;
        if (wasCasting && !player.casting && !castEnded) {
            castEnded = true;
            EXPECT_GT(codesTaken(), 57u);
            EXPECT_EQ(scene->getSpellLight().power, 4.5f);
            EXPECT_EQ(scene->getSpellLight().position, glm::vec4(camera.position, 1.0f));
        }
        if (!castEnded && scene->getSpellLight().power > 0.0f)
            spellLightSeenBeforeCastEnded = true;
        wasCasting = player.casting;
        if (!player.moving) {
            const bool firstTimeSettled = settled.find(codesTaken()) == settled.end();
            settled[codesTaken()] = {camera.position, lookDirection(camera)};
            for (size_t stop : pictureStops) {
                if (stop == codesTaken() && firstTimeSettled) {
                    pictures[stop] = drawnPicture(*scene, *window);
                    saveArtefact(pictures[stop], "scene_route_after_code_" + std::to_string(stop));
                }
            }
        }
    }
    EXPECT_EQ(codesTaken(), routeLength);
    EXPECT_EQ(messagesShown.size(), messages.size());
    EXPECT_FALSE(messageAwaitsDismissal);
    EXPECT_TRUE(castingWhenLightWasEnded);
    EXPECT_TRUE(castEnded);
    EXPECT_FALSE(spellLightSeenBeforeCastEnded);
    EXPECT_FLOAT_EQ(lowest, 1.2f);
    EXPECT_FLOAT_EQ(highest, 1.2f);

    for (const RouteStop& stop : routeStops) {
        SCOPED_TRACE(stop.code);
        ASSERT_NE(settled.find(stop.code), settled.end());
        const EyeState& eye = settled[stop.code];
        EXPECT_NEAR(eye.position.x, stop.x, 1e-3f);
        EXPECT_NEAR(eye.position.z, stop.z, 1e-3f);
        EXPECT_NEAR(eye.look.x, stop.look.x, 1e-4f);
        EXPECT_NEAR(eye.look.z, stop.look.z, 1e-4f);
    }

    // Each picture shows another part of the dungeon.
    for (size_t i = 0; i < pictureStops.size(); ++i) {
        ASSERT_NE(pictures.find(pictureStops[i]), pictures.end());
        for (size_t j = i + 1; j < pictureStops.size(); ++j) {
            SCOPED_TRACE(std::to_string(pictureStops[i]) + " vs " + std::to_string(pictureStops[j]));
            EXPECT_GT(meanDifference(pictures[pictureStops[i]], pictures[pictureStops[j]]), 3.0);
        }
    }
}

// Steps are taken relative to where the eye stands, so one sidestep before the first code has to
// move the whole path in parallel.
TEST_F(DemoSceneTest, StrafeKeyBeforeTheRouteShiftsTheWholeWalk)
{
    // At the start the eye looks along +z, so a step to the left moves it along +x.
    scene->handleKeyUp(keyRelease(SDLK_q, SDL_SCANCODE_Q));
    std::map<size_t, glm::vec3> settled;
    float seconds = 0.0f;
    // The same end condition and cap as in the walk above; here only the resting places are kept.
    while (seconds < 120.0f && !(codesTaken() == routeLength && !scene->getPlayer().moving)) {
        scene->update(frameTime);
        seconds += frameTime;
        if (!scene->getPlayer().moving)
            settled[codesTaken()] = scene->getCamera()->position;
    }
    EXPECT_EQ(codesTaken(), routeLength);
    for (const RouteStop& stop : routeStops) {
        SCOPED_TRACE(stop.code);
        ASSERT_NE(settled.find(stop.code), settled.end());
        // One tile is 3 units: the stop at x 18 is now reached at 21, and z stays as it was.
        EXPECT_NEAR(settled[stop.code].x, stop.x + 3.0f, 1e-3f);
        EXPECT_NEAR(settled[stop.code].z, stop.z, 1e-3f);
    }
}

// Pixels bright in every channel: the glitter's silver, which nothing in the dark dungeon matches.
int brightPixels(const Picture& picture)
{
    int count = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] > 200 && picture.rgba[i + 1] > 200 && picture.rgba[i + 2] > 200)
            ++count;
    return count;
}

TEST_F(DemoSceneTest, SpellKeyPutsGlitterInFrontOfTheEye)
{
    stepScene(*scene, frameTime);
    const Picture before = drawnPicture(*scene, *window);
    const glm::vec3 eye = scene->getCamera()->position;
    scene->handleKeyUp(keyRelease(SDLK_l, SDL_SCANCODE_L));
    const Camera& camera = *scene->getCamera();
    const glm::vec3 expected = camera.position + 0.8f * lookDirection(camera);
    EXPECT_TRUE(scene->getGlitter().active);
    EXPECT_NEAR(scene->getGlitter().point.x, expected.x, 1e-5f);
    EXPECT_NEAR(scene->getGlitter().point.y, expected.y, 1e-5f);
    EXPECT_NEAR(scene->getGlitter().point.z, expected.z, 1e-5f);
    EXPECT_FALSE(scene->getPlayer().blocked);
    // The route's first codes only dismiss, so the eye stays where the spell was cast while the cloud grows.
    for (int i = 0; i < 3; ++i)
        scene->update(frameTime);
    EXPECT_EQ(scene->getCamera()->position, eye);
    EXPECT_GT(scene->getGlitter().particles.size(), 1u);
    const Picture glitter = drawnPicture(*scene, *window);
    saveArtefact(before, "scene_before_spell");
    saveArtefact(glitter, "scene_spell_glitter");
    EXPECT_GT(brightPixels(glitter), brightPixels(before) + 1000);
}

TEST_F(DemoSceneTest, SpellOfTheFreeWalkNeitherHoldsTheWalkNorLiftsTheMessageItMeets)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    const float unevenTimes[] = {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f};
    scene->handleKeyUp(keyRelease(SDLK_l, SDL_SCANCODE_L));
    scene->update(unevenTimes[0]);
    ASSERT_TRUE(scene->getPlayer().casting);
    // A step at once, to the first message, while the cast goes on.
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    scene->update(unevenTimes[1]);
    EXPECT_TRUE(scene->getPlayer().moving);
    for (int i = 0; scene->getPlayer().casting && i < 1000; ++i)
        scene->update(unevenTimes[i % 3]);
    scene->update(unevenTimes[2]);
    EXPECT_EQ(scene->getPlayer().row, 1);
    EXPECT_TRUE(scene->getPlayer().blocked);
    EXPECT_FALSE(scene->getRenderer().overlayTextList().empty());
    saveArtefact(drawnPicture(*scene, *window), "scene_free_walk_message_after_the_cast");
    // It blocks as any message does: a step is refused silently until Enter.
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    settle(*scene);
    EXPECT_EQ(scene->getPlayer().row, 1);
    scene->handleKeyUp(keyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN));
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    settle(*scene);
    EXPECT_EQ(scene->getPlayer().row, 2);
}

// The fireball's emitters and the spell light are made as the description says, with no numbers of their own.
TEST_F(DemoSceneTest, EmittersAndTheSpellLightAreMadeAsTheDescriptionSays)
{
    level::LevelDescription level = builtInLevel();
    level::EmitterSettings& flame = level.fireball.flame;
    flame.batchSize = 7;
    flame.maxParticles = 9;
    flame.emitInterval = 0.25f;
    flame.minSize = glm::vec2(0.5f);
    flame.maxSize = glm::vec2(0.5f);
    flame.lifetime = 2.0f;
    flame.transparency = 0.25f;
    flame.spread = glm::vec3(0.0f);
    flame.blend = level::Blend::alpha;
    level::EmitterSettings& smoke = level.fireball.smoke;
    smoke.texture = flame.texture;
    smoke.atlasDivisions = 4.0f;
    smoke.batchSize = 12;
    smoke.blend = level::Blend::additive;
    level.spellLight.start = glm::vec3(3.0f, 1.0f, 6.0f);
    level.spellLight.color = glm::vec3(0.25f, 0.5f, 1.0f);
    level.spellLight.power = 2.0f;
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false, &level);

    const ParticleEmitter& madeFlame = scene->getFlameEmitter();
    EXPECT_EQ(madeFlame.maxParticles, 9);
    EXPECT_EQ(madeFlame.emitInterval, 0.25f);
    EXPECT_EQ(madeFlame.lifetime, 2.0f);
    EXPECT_EQ(madeFlame.blendMode, BlendMode::Alpha);
    ASSERT_EQ(madeFlame.particles.size(), 7u);
    for (const Particle& particle : madeFlame.particles) {
        EXPECT_EQ(particle.position, level.fireball.corners.front().position);
        EXPECT_EQ(particle.size, glm::vec2(0.5f));
        EXPECT_EQ(particle.transparency, 0.25f);
    }
    const ParticleEmitter& madeSmoke = scene->getSmokeEmitter();
    EXPECT_EQ(madeSmoke.blendMode, BlendMode::Additive);
    ASSERT_EQ(madeSmoke.particles.size(), 12u);
    // Each smoke particle shows one of the atlas's sixteen cells; twelve of them cannot all show the first.
    bool otherCell = false;
    for (const Particle& particle : madeSmoke.particles) {
        EXPECT_EQ(glm::fract(particle.uvOffset * 4.0f), glm::vec2(0.0f));
        otherCell = otherCell || particle.uvOffset != glm::vec2(0.0f);
    }
    EXPECT_TRUE(otherCell);

    const game::SpellLight& spell = scene->getSpellLight();
    EXPECT_EQ(spell.position, glm::vec4(3.0f, 1.0f, 6.0f, 1.0f));
    EXPECT_EQ(spell.color, level.spellLight.color);
    EXPECT_EQ(spell.power, 0.0f);
    scene->handleKeyUp(keyRelease(SDLK_l, SDL_SCANCODE_L));
    for (int i = 0; i < 600 && scene->getSpellLight().power == 0.0f; ++i)
        scene->update(frameTime);
    EXPECT_EQ(scene->getSpellLight().power, 2.0f);
}

TEST_F(DemoSceneTest, EnterDismissesTheMessageOnScreen)
{
    // The route's first step reaches the first message; the route itself dismisses it in the next frame.
    while (scene->getRenderer().overlayTextList().empty() && codesTaken() < 8)
        scene->update(frameTime);
    ASSERT_FALSE(scene->getRenderer().overlayTextList().empty());
    EXPECT_TRUE(scene->getPlayer().blocked);
    const Picture withMessage = drawnPicture(*scene, *window);
    saveArtefact(withMessage, "scene_message");

    scene->handleKeyUp(keyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN));
    EXPECT_TRUE(scene->getRenderer().overlayTextList().empty());
    EXPECT_FALSE(scene->getPlayer().blocked);
    const Picture dismissed = drawnPicture(*scene, *window);
    saveArtefact(dismissed, "scene_message_dismissed");
    // The text starts at x 320, y 620 of the window.
    EXPECT_GT(withMessage.meanBrightness(320, 610, 400, 40), dismissed.meanBrightness(320, 610, 400, 40) + 5.0);
}

TEST_F(DemoSceneTest, WithoutTheRouteOnlyKeysWalkAndAMessageStaysUntilEnter)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    EXPECT_TRUE(scene->getPlayer().commandQueue.empty());
    const glm::vec3 start = scene->getCamera()->position;
    for (int i = 0; i < 120; ++i)
        scene->update(frameTime);
    EXPECT_EQ(scene->getCamera()->position, start);
    EXPECT_TRUE(scene->getRenderer().overlayTextList().empty());

    // One step forward reaches the first message, which nothing but Enter takes away.
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    for (int i = 0; i < 600; ++i)
        scene->update(frameTime);
    EXPECT_NEAR(scene->getCamera()->position.z, start.z + 3.0f, 1e-4f);
    EXPECT_FALSE(scene->getRenderer().overlayTextList().empty());
    EXPECT_TRUE(scene->getPlayer().blocked);
    EXPECT_TRUE(scene->getPlayer().commandQueue.empty());
    saveArtefact(drawnPicture(*scene, *window), "scene_without_route_message");
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    scene->update(frameTime);
    EXPECT_FALSE(scene->getPlayer().moving);

    // A free walk's releases act in the update after the drain, as the frame loop runs them.
    scene->handleKeyUp(keyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN));
    scene->update(frameTime);
    EXPECT_TRUE(scene->getRenderer().overlayTextList().empty());
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    scene->update(frameTime);
    EXPECT_TRUE(scene->getPlayer().moving);
}

TEST_F(DemoSceneTest, MessageOnTheStartTileOfAFreeWalkSaysHowToGoOn)
{
    level::LevelDescription cell;
    ASSERT_TRUE(level::LevelFile::load("assets/levels/cell.lua", cell, game::WalkCheck::warn));
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false, &cell);
    const float unevenTimes[] = {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f};
    for (int i = 0; i < 6; ++i)
        scene->update(unevenTimes[i % 3]);
    // The word and, under it, the hint: one quad a byte.
    const std::string word = "Nur eine Zelle, und ein Licht.";
    EXPECT_EQ(scene->getRenderer().overlayTextList().size(), word.size() + std::strlen(PlayerView::dismissHint));
    EXPECT_TRUE(scene->getPlayer().blocked);
    const Picture hinted = drawnPicture(*scene, *window);
    saveArtefact(hinted, "scene_cell_start_message");

    scene->handleKeyUp(keyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN));
    scene->update(unevenTimes[0]);
    EXPECT_TRUE(scene->getRenderer().overlayTextList().empty());
    EXPECT_FALSE(scene->getPlayer().blocked);
    // The hint's line, one line under the word's at y 640, is dark again.
    const Picture dismissed = drawnPicture(*scene, *window);
    EXPECT_GT(hinted.meanBrightness(320, 668, 60, 22), dismissed.meanBrightness(320, 668, 60, 22) + 5.0);
}

TEST_F(DemoSceneTest, RefusedStepOfTheFreeWalkNudgesTheViewAndLeavesTheEye)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    Camera& camera = *scene->getCamera();
    const glm::vec3 eye = camera.position;
    // Back from the start, into the wall behind it; half the nudge's time later it leans furthest.
    scene->handleKeyUp(keyRelease(SDLK_s, SDL_SCANCODE_S));
    scene->update(1.0f / 144.0f);
    ASSERT_EQ(scene->getPlayer().refusedMoves, 1u);
    scene->update(game::Player::nudgeSeconds * 0.5f - 1.0f / 144.0f);
    EXPECT_NEAR(glm::length(camera.viewOffset), game::Player::nudgeDepth, 1e-3f);
    const Picture nudged = drawnPicture(*scene, *window);
    saveArtefact(nudged, "scene_refused_step_nudged");
    // The same frame from the eye itself: the picture the nudge moved.
    const glm::vec3 offset = camera.viewOffset;
    camera.viewOffset = glm::vec3(0.0f);
    camera.viewDirty = true;
    const Picture still = drawnPicture(*scene, *window);
    camera.viewOffset = offset;
    camera.viewDirty = true;
    EXPECT_GT(differingPixels(nudged, still), 100000u);

    for (int i = 0; i < 20; ++i)
        scene->update(1.0f / 60.0f);
    EXPECT_EQ(camera.viewOffset, glm::vec3(0.0f));
    EXPECT_EQ(camera.position, eye);
    EXPECT_EQ(scene->getPlayer().row, 0);
}

TEST_F(DemoSceneTest, KeysOfTheStartUpScriptReachTheBindings)
{
    const std::string err = sceneWithScript(scene, window, false, "keys = { forward = 'i', quit = 'f12' }\n");
    EXPECT_EQ(err, "-- keys.quit: f12 takes screenshots; quit keeps escape\n\n");
    EXPECT_EQ(scene->boundKeys().key(level::Command::Forward), SDLK_i);
    // A free walk's releases act in the update after the drain, as the frame loop runs them.
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    scene->update(frameTime);
    EXPECT_FALSE(scene->getPlayer().moving);
    scene->handleKeyUp(keyRelease(SDLK_i, SDL_SCANCODE_I));
    scene->update(frameTime);
    EXPECT_TRUE(scene->getPlayer().moving);
    scene->handleKeyUp(keyRelease(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    scene->update(frameTime);
    EXPECT_TRUE(scene->quitRequested());
}

TEST_F(DemoSceneTest, EscapeReleaseAsksToQuitAndAPressDoesNot)
{
    // The release is turned into a press of the same key by changing both its type and its state,
    // so the two events differ in nothing else.
    SDL_Event press = keyRelease(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    press.key.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    scene->handleKeyUp(press);
    EXPECT_FALSE(scene->quitRequested());
    scene->handleKeyUp(keyRelease(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(scene->quitRequested());
}

TEST_F(DemoSceneTest, MapShowsTheSeenTilesWithTheirWallsAndTheArrowOnM)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    const Picture withoutMap = drawnPicture(*scene, *window);
    // One step north, the message away, a turn to the left: the arrow points west, to +X.
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    settle(*scene);
    scene->handleKeyUp(keyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN));
    scene->handleKeyUp(keyRelease(SDLK_a, SDL_SCANCODE_A));
    settle(*scene);
    scene->update(frameTime);
    EXPECT_FALSE(scene->getOverlays().isMapShown());
    scene->handleKeyUp(keyRelease(SDLK_m, SDL_SCANCODE_M));
    scene->update(frameTime);
    ASSERT_TRUE(scene->getOverlays().isMapShown());
    const Picture map = drawnPicture(*scene, *window);
    saveArtefact(map, "scene_map");

    const MapOverlay& overlay = scene->getOverlays().getMap();
    EXPECT_EQ(glyphsWithoutInk(overlay.getTitle(), map), std::vector<size_t>{});
    EXPECT_EQ(overlay.getTitle().getText(), "Map of the tiles seen (north up)");

    // Every seen tile shows its floor at its centre and a wall at the middle of each walled side, and no wall where
    // it is open; the player's own tile holds the arrow instead of a plain floor.
    const game::SeenTiles& seen = scene->getOverlays().getSeenTiles();
    ASSERT_GE(seen.tiles().size(), 3u);
    const float cell = overlay.getCellSize();
    const auto isWall = [&](float x, float y) {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        return map.at(px, py, 0) > 200 && map.at(px, py, 1) > 200 && map.at(px, py, 2) < 90;
    };
    for (const game::Tile* tile : seen.tiles()) {
        SCOPED_TRACE(testing::Message() << "tile " << tile->column << ", " << tile->row);
        const float x = overlay.tileCentreX(static_cast<float>(tile->column));
        const float y = overlay.tileCentreY(static_cast<float>(tile->row));
        const struct {
            uint8_t side;
            float dx, dy;
        } sides[4] = {{game::Tile::sidePlusX, -0.5f, 0.0f}, {game::Tile::sideMinusX, 0.5f, 0.0f},
                      {game::Tile::sidePlusZ, 0.0f, -0.5f}, {game::Tile::sideMinusZ, 0.0f, 0.5f}};
        for (const auto& side : sides) {
            // The middle of the band along the inside of the cell's edge, where its wall would lie.
            const float edgeX = x + side.dx * (cell - overlay.getWallThickness());
            const float edgeY = y + side.dy * (cell - overlay.getWallThickness());
            EXPECT_EQ(isWall(edgeX, edgeY), (tile->walls & side.side) != 0) << "side " << int(side.side);
        }
        const bool underfoot = tile->column == scene->getPlayer().column && tile->row == scene->getPlayer().row;
        const int px = static_cast<int>(x + cell * 0.3f), py = static_cast<int>(y + cell * 0.3f);
        if (!underfoot) {
            EXPECT_GT(map.at(px, py, 2), map.at(px, py, 0));
        }
    }
    // The arrow: red at the eye's place and ahead of it to the west, the screen's left; nothing red behind it.
    const float eyeX = overlay.tileCentreX(scene->getCamera()->position.x / game::Tile::spacing);
    const float eyeY = overlay.tileCentreY(scene->getCamera()->position.z / game::Tile::spacing);
    const auto isRed = [&](float x, float y) {
        const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
        return map.at(px, py, 0) > 150 && map.at(px, py, 1) < 80 && map.at(px, py, 2) < 80;
    };
    EXPECT_TRUE(isRed(eyeX, eyeY));
    EXPECT_TRUE(isRed(eyeX - cell * 0.25f, eyeY));
    EXPECT_FALSE(isRed(eyeX + cell * 0.4f, eyeY));
    EXPECT_FALSE(isRed(eyeX, eyeY - cell * 0.25f));
    // A tile of the level that was not seen stays dark.
    EXPECT_FALSE(seen.hasSeen(8, 8));
    EXPECT_LT(map.at(static_cast<int>(overlay.tileCentreX(8.0f)), static_cast<int>(overlay.tileCentreY(8.0f)), 2), 60);

    // M again takes the map away: the picture is the walk's own again, compass and all.
    scene->handleKeyUp(keyRelease(SDLK_m, SDL_SCANCODE_M));
    scene->update(frameTime);
    EXPECT_FALSE(scene->getOverlays().isMapShown());
    EXPECT_GT(differingPixels(withoutMap, map), 100000u);
}

TEST_F(DemoSceneTest, MapDrawsTheClosedGateAndTheTileThatThePropFillsApartFromWallsAndFloors)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    // Four steps north, a turn to the west, seven steps along the hall and a turn back north: the gate of (1, 4) was
    // seen on the way, and the dragon's tile, (7, 8), lies ahead.
    const auto walk = [&](SDL_Keycode key, SDL_Scancode scancode, int times) {
        for (int i = 0; i < times; ++i) {
            scene->handleKeyUp(keyRelease(key, scancode));
            settle(*scene);
            scene->handleKeyUp(keyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN));
        }
    };
    walk(SDLK_w, SDL_SCANCODE_W, 4);
    walk(SDLK_a, SDL_SCANCODE_A, 1);
    walk(SDLK_w, SDL_SCANCODE_W, 7);
    walk(SDLK_d, SDL_SCANCODE_D, 1);
    ASSERT_EQ(scene->getPlayer().column, 7);
    ASSERT_EQ(scene->getPlayer().row, 4);
    const game::SeenTiles& seen = scene->getOverlays().getSeenTiles();
    ASSERT_TRUE(seen.hasSeen(1, 4));
    ASSERT_TRUE(seen.hasSeen(7, 8));
    scene->handleKeyUp(keyRelease(SDLK_m, SDL_SCANCODE_M));
    scene->update(frameTime);
    const Picture map = drawnPicture(*scene, *window);
    saveArtefact(map, "scene_map_gate_and_statue");

    const MapOverlay& overlay = scene->getOverlays().getMap();
    const float cell = overlay.getCellSize();
    const float band = overlay.getWallThickness();
    const auto isYellow = [&](float x, float y) {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        return map.at(px, py, 0) > 200 && map.at(px, py, 1) > 200 && map.at(px, py, 2) < 90;
    };
    // The portcullis closes the north side of (1, 4), which has no wall: four dashes with gaps between them, not the
    // whole band of a wall and not the open gap it was drawn as.
    const float gateLeft = overlay.tileCentreX(1.0f) - cell * 0.5f;
    const float gateY = overlay.tileCentreY(4.0f) - cell * 0.5f + band * 0.5f;
    for (int part = 0; part < 7; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(isYellow(gateLeft + (static_cast<float>(part) + 0.5f) * cell / 7.0f, gateY), part % 2 == 0);
    }
    // The dragon's tile is crossed out through its middle, its open sides stay open, and a plain floor is not.
    const float statueX = overlay.tileCentreX(7.0f);
    const float statueY = overlay.tileCentreY(8.0f);
    EXPECT_TRUE(isYellow(statueX, statueY));
    EXPECT_TRUE(isYellow(statueX + cell * 0.2f, statueY + cell * 0.2f));
    EXPECT_TRUE(isYellow(statueX - cell * 0.2f, statueY + cell * 0.2f));
    EXPECT_FALSE(isYellow(statueX, statueY - cell * 0.5f + band * 0.5f));
    EXPECT_FALSE(isYellow(statueX + cell * 0.3f, statueY));
    EXPECT_FALSE(isYellow(overlay.tileCentreX(7.0f), overlay.tileCentreY(7.0f)));
}

TEST_F(DemoSceneTest, HelpListsTheKeysAsBoundAndFollowsARebinding)
{
    const std::string err = sceneWithScript(scene, window, false, "keys = { forward = 'i', back = 'm' }\n");
    EXPECT_EQ(err, "-- keys.back: m shows the map; back keeps s\n\n");
    scene->handleKeyUp(keyRelease(SDLK_F1, SDL_SCANCODE_F1));
    scene->update(frameTime);
    ASSERT_TRUE(scene->getOverlays().isHelpShown());
    const Picture help = drawnPicture(*scene, *window);
    saveArtefact(help, "scene_help");

    const HelpOverlay& overlay = scene->getOverlays().getHelp();
    EXPECT_EQ(overlay.getTitle().getText().rfind("dungeon ", 0), 0u) << overlay.getTitle().getText();
    // The moves say that they step, apart from the turns, whatever the script calls them.
    EXPECT_EQ(overlay.getUses().getText(),
              "step forward\nstep back\nstep left\nstep right\nturn left\nturn right\ndismiss\ncast\nend light\n"
              "quit\n\nscreenshot\nmap\nhelp\npause\nfullscreen\n");
    EXPECT_EQ(overlay.getKeys().getText(),
              "i\ns\nq\ne\na\nd\nreturn\nl\nk\nescape\n\nf12\nm\nf1\np\nf11 or alt+return\n");
    for (const gui::TextLabel* label : {&overlay.getTitle(), &overlay.getUses(), &overlay.getKeys()})
        EXPECT_EQ(glyphsWithoutInk(*label, help), std::vector<size_t>{}) << label->getText();

    // A replay puts back the keys of its recording; the list shows those.
    game::KeyBindings recorded;
    recorded.key(level::Command::Forward) = SDLK_UP;
    scene->bindKeys(recorded);
    EXPECT_EQ(firstLine(overlay.getKeys()), "up");
    scene->update(frameTime);
    const Picture rebound = drawnPicture(*scene, *window);
    EXPECT_EQ(glyphsWithoutInk(overlay.getKeys(), rebound), std::vector<size_t>{});
    EXPECT_GT(differingPixels(help, rebound), 0u);

    // F1 again hides the list.
    scene->handleKeyUp(keyRelease(SDLK_F1, SDL_SCANCODE_F1));
    EXPECT_FALSE(scene->getOverlays().isHelpShown());
}

// Draws after each paused update and compares with the first paused picture, so anything that
// still moves or flickers shows up as a differing pixel.
TEST_F(DemoSceneTest, PauseFreezesTheFireballTheParticlesAndTheFlickerFrameForFrame)
{
    // Half a second, so that the fireball is on its way and there are particles that could move.
    for (int i = 0; i < 30; ++i)
        stepScene(*scene, frameTime);
    scene->handleKeyUp(keyRelease(SDLK_p, SDL_SCANCODE_P));
    ASSERT_TRUE(scene->isPaused());
    scene->update(frameTime);
    const Picture paused = drawnPicture(*scene, *window);
    saveArtefact(paused, "scene_paused");
    const glm::vec3 flame = scene->getFlameEmitter().position;
    const float torchPower = scene->getWallTorch().power;
    const glm::vec3 eye = scene->getCamera()->position;
    // The route must not advance either, so the number of codes still queued is kept for
    // comparison.
    const size_t queued = scene->getPlayer().commandQueue.size();
    // Uneven frame times and keys for the walk change nothing while paused.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        if (i == 3)
            scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
        if (i == 6)
            scene->handleKeyUp(keyRelease(SDLK_l, SDL_SCANCODE_L));
        // Alternates 0.1 s with a normal frame, so a pause that merely fitted one frame length
        // would be noticed.
        scene->update(i % 2 ? frameTime : 0.1f);
        const Picture frame = drawnPicture(*scene, *window);
        EXPECT_EQ(differingPixels(frame, paused), 0u);
        EXPECT_EQ(scene->getFlameEmitter().position, flame);
        EXPECT_EQ(scene->getWallTorch().power, torchPower);
    }
    EXPECT_EQ(scene->getCamera()->position, eye);
    EXPECT_EQ(scene->getPlayer().commandQueue.size(), queued);
    // The spell key released during the pause was dropped and not kept for later.
    EXPECT_FALSE(scene->getPlayer().casting);

    // P again: the clock runs on from where it stood.
    scene->handleKeyUp(keyRelease(SDLK_p, SDL_SCANCODE_P));
    EXPECT_FALSE(scene->isPaused());
    scene->update(frameTime);
    // The flame moves one frame's 0.025 and no more. The paused updates add up to about 0.7 s, so
    // a clock that caught up would carry it more than 1 unit.
    EXPECT_NEAR(glm::distance(scene->getFlameEmitter().position, flame), 1.5f * frameTime, 1e-3f);
    for (int i = 0; i < 10; ++i)
        scene->update(frameTime);
    EXPECT_GT(differingPixels(drawnPicture(*scene, *window), paused), 0u);
}

TEST_F(DemoSceneTest, PausedWalkCanStillBeLeft)
{
    for (const bool withRoute : {true, false}) {
        SCOPED_TRACE(withRoute ? "route" : "free walk");
        scene.reset();
        scene = std::make_unique<DemoScene>(window, withRoute);
        scene->handleKeyUp(keyRelease(SDLK_p, SDL_SCANCODE_P));
        scene->handleKeyUp(keyRelease(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
        // A free walk's releases act in the update after the drain, as the frame loop runs them.
        scene->update(frameTime);
        EXPECT_TRUE(scene->isPaused());
        EXPECT_TRUE(scene->quitRequested());
    }
}

TEST_F(DemoSceneTest, MovementKeysTappedInAPauseOfTheFreeWalkAreNotHeldAfterIt)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    const Camera& camera = *scene->getCamera();
    const glm::vec3 start = camera.position;
    const float yaw = camera.rotation.y;
    SDL_Event press = keyRelease(SDLK_w, SDL_SCANCODE_W);
    press.key.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    SDL_Event turn = keyRelease(SDLK_d, SDL_SCANCODE_D);
    turn.key.type = SDL_KEYDOWN;
    turn.key.state = SDL_PRESSED;
    const float unevenTimes[] = {1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f};
    // A step and a turn, each pressed and let go in the pause across uneven frames.
    scene->handleKeyUp(keyRelease(SDLK_p, SDL_SCANCODE_P));
    for (int i = 0; i < 30; ++i) {
        if (i == 3)
            scene->handleKeyDown(press);
        if (i == 9)
            scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
        if (i == 12)
            scene->handleKeyDown(turn);
        if (i == 20)
            scene->handleKeyUp(keyRelease(SDLK_d, SDL_SCANCODE_D));
        scene->update(unevenTimes[i % 3]);
    }
    scene->handleKeyUp(keyRelease(SDLK_p, SDL_SCANCODE_P));
    ASSERT_FALSE(scene->isPaused());
    for (int i = 0; i < 180; ++i)
        scene->update(unevenTimes[i % 3]);
    EXPECT_EQ(camera.position, start);
    EXPECT_EQ(camera.rotation.y, yaw);
    EXPECT_EQ(scene->getPlayer().refusedMoves, 0u);
    saveArtefact(drawnPicture(*scene, *window), "scene_after_keys_tapped_in_a_pause");

    // The keys act as ever once the walk goes on.
    scene->handleKeyDown(press);
    scene->handleKeyUp(keyRelease(SDLK_w, SDL_SCANCODE_W));
    settle(*scene);
    EXPECT_NEAR(camera.position.z, start.z + 3.0f, 1e-4f);
}

TEST_F(DemoSceneTest, BrightnessOneLeavesEveryPixelAndOtherValuesScaleThePicture)
{
    const auto pictureAfterSteps = [&]() {
        for (int i = 0; i < 20; ++i)
            scene->update(frameTime);
        return drawnPicture(*scene, *window);
    };
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window);
    const Picture byDefault = pictureAfterSteps();
    EXPECT_EQ(scene->getRenderer().getBrightness(), 1.0f);

    EXPECT_EQ(sceneWithScript(scene, window, true, "brightness = 1\n"), "\n");
    EXPECT_EQ(differingPixels(pictureAfterSteps(), byDefault), 0u);

    EXPECT_EQ(sceneWithScript(scene, window, true, "brightness = 0.5\n"), "\n");
    const Picture darker = pictureAfterSteps();
    saveArtefact(darker, "scene_brightness_half");
    EXPECT_EQ(sceneWithScript(scene, window, true, "brightness = 2\n"), "\n");
    const Picture brighter = pictureAfterSteps();
    saveArtefact(brighter, "scene_brightness_double");
    const double mean = byDefault.meanBrightness(0, 0, byDefault.width, byDefault.height);
    EXPECT_NEAR(darker.meanBrightness(0, 0, darker.width, darker.height), mean * 0.5, mean * 0.05);
    EXPECT_GT(brighter.meanBrightness(0, 0, brighter.width, brighter.height), mean * 1.5);
}

TEST_F(DemoSceneTest, CompassShowsTheWayTheEyeFacesOnlyInTheFreeWalk)
{
    ASSERT_EQ(scene->getOverlays().getCompass(), nullptr);
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    const gui::Compass* compass = scene->getOverlays().getCompass();
    ASSERT_NE(compass, nullptr);
    // The compass sits in the top-right corner, 64 pixels square, 16 from the edges.
    const int centreX = 1280 - 16 - 32;
    const int centreY = 16 + 32;
    const auto redAt = [](const Picture& picture, int x, int y) {
        return picture.at(x, y, 0) > 150 && picture.at(x, y, 1) < 80 && picture.at(x, y, 2) < 80;
    };
    const struct {
        SDL_Keycode key;
        SDL_Scancode scancode;
        const char* facing;
        // Where north lies from the compass's centre, in pixels.
        int northX, northY;
    } turns[] = {
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, "N", 0, -8},
        {SDLK_d, SDL_SCANCODE_D, "E", -8, 0},
        {SDLK_d, SDL_SCANCODE_D, "S", 0, 8},
        {SDLK_d, SDL_SCANCODE_D, "W", 8, 0},
        {SDLK_d, SDL_SCANCODE_D, "N", 0, -8},
        {SDLK_a, SDL_SCANCODE_A, "W", 8, 0},
    };
    // The needle's N and the caption's letter, at every frame of the turns: never near enough to read as one word.
    const auto lettersApart = [&]() {
        const PixelBox north = overlayBox(*compass->getNorth().children.front(), window->height);
        const PixelBox letter = overlayBox(*compass->getFacing().children.back(), window->height);
        return north.apartFrom(letter, 8);
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.facing);
        if (turn.key != SDLK_UNKNOWN)
            scene->handleKeyUp(keyRelease(turn.key, turn.scancode));
        scene->update(frameTime);
        for (int i = 0; i < 120 && scene->getPlayer().moving; ++i) {
            scene->update(frameTime);
            EXPECT_TRUE(lettersApart()) << "yaw " << scene->getCamera()->rotation.y;
        }
        scene->update(frameTime);
        const Picture picture = drawnPicture(*scene, *window);
        EXPECT_EQ(compass->getFacing().getText(), std::string("facing ") + turn.facing);
        EXPECT_EQ(glyphsWithoutInk(compass->getFacing(), picture), std::vector<size_t>{});
        EXPECT_EQ(glyphsWithoutInk(compass->getNorth(), picture), std::vector<size_t>{});
        EXPECT_TRUE(lettersApart());
        EXPECT_TRUE(redAt(picture, centreX + turn.northX, centreY + turn.northY));
        EXPECT_FALSE(redAt(picture, centreX - turn.northX, centreY - turn.northY));
        if (std::string(turn.facing) == "E")
            saveArtefact(picture, "scene_compass_east");
        if (std::string(turn.facing) == "S")
            saveArtefact(picture, "scene_compass_south");
    }
}

// Follows the bar through the light's whole life: hidden, full after the cast, half empty later,
// and gone when the light is put out.
TEST_F(DemoSceneTest, LightBarShowsWhileTheSpellLightLastsAndEmptiesWithIt)
{
    scene.reset();
    srand(1);
    scene = std::make_unique<DemoScene>(window, false);
    const gui::TimeBar* bar = scene->getOverlays().getLightBar();
    ASSERT_NE(bar, nullptr);
    scene->update(frameTime);
    // Without a spell light the bar exists but is not shown.
    EXPECT_FALSE(bar->visible);
    // The bar's frame: 200 × 14 pixels in the bottom-right corner, 16 from the edges.
    const auto yellowAt = [](const Picture& picture, int x) {
        // Row 777, the middle of a bar 14 pixels high.
        const int y = 800 - 16 - 7;
        return picture.at(x, y, 0) > 200 && picture.at(x, y, 1) > 200 && picture.at(x, y, 2) < 90;
    };
    const int barLeft = 1280 - 16 - 200;

    scene->handleKeyUp(keyRelease(SDLK_l, SDL_SCANCODE_L));
    settle(*scene);
    while (scene->getPlayer().casting)
        scene->update(frameTime);
    // One more update after the cast's end, so the overlay has seen the new light before it is
    // checked.
    scene->update(frameTime);
    ASSERT_TRUE(bar->visible);
    EXPECT_NEAR(bar->getFraction(), 1.0f, 0.01f);
    const Picture full = drawnPicture(*scene, *window);
    saveArtefact(full, "scene_light_bar_full");
    // Ten pixels inside either end of the 200, so a bar that is not full fails at the right one.
    EXPECT_TRUE(yellowAt(full, barLeft + 10));
    EXPECT_TRUE(yellowAt(full, barLeft + 190));

    // Half the light's time later, half the bar.
    for (int i = 0; i < 30 * 60; ++i)
        scene->update(frameTime);
    // 30 × 60 updates are 30 s, so the whole light is expected to last about 60 s.
    EXPECT_NEAR(bar->getFraction(), 0.5f, 0.01f);
    const Picture half = drawnPicture(*scene, *window);
    saveArtefact(half, "scene_light_bar_half");
    // Half of 200 pixels ends at 100, and the bar empties from the right. The probes stand 10 to
    // either side, more than the 2 pixels that a fraction off by 0.01 would shift the end.
    EXPECT_TRUE(yellowAt(half, barLeft + 90));
    EXPECT_FALSE(yellowAt(half, barLeft + 110));

    // Putting the light out takes the bar away at once.
    scene->handleKeyUp(keyRelease(SDLK_k, SDL_SCANCODE_K));
    scene->update(frameTime);
    EXPECT_FALSE(bar->visible);
    EXPECT_FALSE(yellowAt(drawnPicture(*scene, *window), barLeft + 10));
}

} // namespace
