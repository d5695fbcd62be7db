// The demo: every object of the walk through the dungeon, made at start-up, run each frame and torn down in order.
#pragma once

#include "app/SceneParts.h"
#include "app/SceneSound.h"
#include "game/KeyBindings.h"
#include "game/WalkRules.h"
#include "level/LevelDescription.h"

#include <SDL.h>
#include <vector>

class PassObserver;
class Window;

class DemoScene {
public:
    // The scene's start-up; the window and its GL context exist already. Without the route the player
    // walks only by the keys. Without a level the built-in one is read, and a fault in it ends the process. The
    // sound is heard on the device, left to the caller to mix, or not made; it draws its choices from the run's seed.
    explicit DemoScene(Window* window, bool withRoute = true, const level::LevelDescription* level = nullptr,
                       SceneSound::Output soundOutput = SceneSound::Output::Silent, unsigned seed = 1);
    // The scene's teardown, while the GL context still exists.
    ~DemoScene();

    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Every key release of the frame's event drain.
    void handleKeyUp(const SDL_Event& event);
    // Every key press of the drain that is not the keyboard's own repeat, and the window's loss of the keyboard.
    void handleKeyDown(const SDL_Event& event);
    void focusLost();
    // Reads the drawable's size; when it changed, the view, the render targets and the overlay follow it.
    void fitWindow();
    // The scene's work for one frame: updates, choreography, then the frame is drawn and presented.
    void frame(float dt);
    // Set once the quit key was released; the loop ends after the frame.
    bool quitRequested() const;
    // The keys the actions are on: the start-up script's choice, unless a replay puts back those of its recording.
    game::KeyBindings boundKeys() const;
    void bindKeys(const game::KeyBindings& bindings);
    // The rules the walk is played under: walls for a free walk, unless a replay puts back those of its recording.
    void setWalkRules(const game::WalkRules& rules);
    game::WalkRules walkRules() const;

    // The frame's work without its drawing: the updates and the choreography, unless the walk is paused, and the
    // keys and the overlays, which follow the walk paused or not.
    void update(float dt);
    // P pauses the walk and P again goes on.
    bool isPaused() const;
    // Draws the scene as the updates left it and presents the frame.
    void render();

    // For tools and tests that watch the walk; a tool may also place the eye.
    Camera* getCamera() const { return parts.camera.get(); }
    const game::Player& getPlayer() const { return *parts.player; }
    const std::vector<game::ILight*>& getLights() const { return parts.lights; }
    // The first torch of the level, which casts the shadows away from the fireball.
    const game::TorchLight& getWallTorch() const { return *parts.torches.front(); }
    const game::SpellLight& getSpellLight() const { return *parts.spellLight; }
    // Whether the level has a fireball; without one, its light and its two emitters do not exist.
    bool hasFireball() const { return parts.fireballCircuit != nullptr; }
    const game::TorchLight& getFireballLight() const { return *parts.fireballLight; }
    const ParticleEmitter& getFlameEmitter() const { return *parts.flameEmitter; }
    const ParticleEmitter& getSmokeEmitter() const { return *parts.smokeEmitter; }
    const GlitterEffect& getGlitter() const { return *parts.glitter; }
    const GameRenderer& getRenderer() const { return *parts.renderer; }
    const TorchFlames& getTorchFlames() const { return *parts.torchFlames; }
    const SceneOverlays& getOverlays() const { return *parts.overlays; }
    // A film or a bench mixes the offline sound after each frame.
    SceneSound& getSound() { return *parts.sound; }
    // A tool that measures the frame's passes watches them through this; null draws without watching.
    void setPassObserver(PassObserver* observer);

private:
    // The updates and the choreography, by the scene's clock.
    void advance(float dt);
    // Moves the fireball round its square, lights the spell and picks the shadow-casting light.
    void choreograph();
    // The walk begins at its first key or frame, under the rules it is played by: the player enters the start cell.
    void beginWalk();
    // Lays out the messages and places the glitter as the player told since the last time.
    void showPlayerEvents();

    Window* window;
    SceneParts parts;
};
