// Makes the demo scene's parts from the level's description, step by step in one fixed order.
#pragma once

#include "app/SceneSound.h"
#include "level/LevelDescription.h"

class Window;
struct SceneParts;

class SceneBuilder {
public:
    // Without the route the player walks only by the keys; the route also stays unwalked where the level says it
    // does not run by default. The sound draws its choices from the run's seed.
    SceneBuilder(SceneParts& parts, Window* window, const level::LevelDescription& level, bool withRoute,
                 SceneSound::Output soundOutput, unsigned soundSeed);

    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Makes every part, in the order the file explains; the window and its GL context exist already.
    void build();

private:
    void makeRenderer();
    void buildDungeon();
    void placeEye();
    void runStartupScript();
    void loadFont();
    void makeGlitter();
    void loadHud();
    void makePlayer();
    void makeCanvas();
    void makeScreenQuad();
    void queueRoute();
    void makeFireball();
    void bindKeys();
    void makeLights();
    void orderLights();
    void makeTorchFlames();
    void placeGlitter();
    void showOverlays();
    void startSound();

    SceneParts& parts;
    Window* window;
    const level::LevelDescription& level;
    // Only the free walk is stopped by walls and eases its steps; the route walks as it always did.
    const bool freeWalk;
    const SceneSound::Output soundOutput;
    const unsigned soundSeed;
};
