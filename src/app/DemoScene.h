// The demo: every object of the walk through the dungeon, made at start-up, run each frame and torn down in order.
#pragma once

#include "app/SceneSound.h"
#include "game/KeyBindings.h"
#include "game/WalkRules.h"
#include "level/LevelDescription.h"

#include <SDL.h>
#include <memory>
#include <vector>

class BitmapFont;
class Camera;
class GameRenderer;
class GlitterEffect;
class ParticleEmitter;
class ParticleSystem;
class PassObserver;
class SceneOverlays;
class StartupScript;
class TorchFlames;
class Window;

namespace game {
class Dungeon;
class FireballCircuit;
class ILight;
class InputHandler;
class Player;
class SpellLight;
class TorchLight;
}

namespace gui {
class Canvas;
class Hud;
class Rectangle;
}

class DemoScene {
public:
    // The scene's start-up; the window and its GL context exist already. Without the route the player
    // walks only by the keys. Without a level the built-in one is read, and a fault in it ends the process. The
    // sound is heard on the device, left to the caller to mix, or not made.
    explicit DemoScene(Window* window, bool withRoute = true, const level::LevelDescription* level = nullptr,
                       SceneSound::Output soundOutput = SceneSound::Output::Silent);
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
    // overlays, which follow the walk paused or not.
    void update(float dt);
    // P pauses the walk and P again goes on.
    bool isPaused() const;
    // Draws the scene as the updates left it and presents the frame.
    void render();

    // For tools and tests that watch the walk; a tool may also place the eye.
    Camera* getCamera() const { return camera.get(); }
    const game::Player& getPlayer() const { return *player; }
    const std::vector<game::ILight*>& getLights() const { return lights; }
    // The first torch of the level, which casts the shadows away from the fireball.
    const game::TorchLight& getWallTorch() const { return *torches.front(); }
    const game::SpellLight& getSpellLight() const { return *spellLight; }
    // Whether the level has a fireball; without one, its light and its two emitters do not exist.
    bool hasFireball() const { return fireballCircuit != nullptr; }
    const game::TorchLight& getFireballLight() const { return *fireballLight; }
    const ParticleEmitter& getFlameEmitter() const { return *flameEmitter; }
    const ParticleEmitter& getSmokeEmitter() const { return *smokeEmitter; }
    const GlitterEffect& getGlitter() const { return *glitter; }
    const GameRenderer& getRenderer() const { return *renderer; }
    const TorchFlames& getTorchFlames() const { return *torchFlames; }
    const SceneOverlays& getOverlays() const { return *overlays; }
    // A film or a bench mixes the offline sound after each frame.
    SceneSound& getSound() { return *sound; }
    // A tool that measures the frame's passes watches them through this; null draws without watching.
    void setPassObserver(PassObserver* observer);

private:
    void loadFont();
    void queueRoute(const level::RouteEntry& route);
    void createParticleSystem(const level::FireballCorner& start);
    void createLights(const level::LevelDescription& level);
    // The updates and the choreography, by the scene's clock.
    void advance(float dt);
    // Moves the fireball round its square, lights the spell and picks the shadow-casting light.
    void choreograph();
    // Lays out the messages and places the glitter as the player told since the last time.
    void showPlayerEvents();

    // Declared in the order the start-up makes them, so the default destructor tears the scene down the last made
    // first: the sound's device stops before anything it plays goes, the overlays take their controls out of the
    // canvas, and the renderer goes last, while the context still exists.
    Window* window;
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<game::Dungeon> dungeon;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<StartupScript> startupScript;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<GlitterEffect> glitter;
    std::unique_ptr<gui::Hud> hud;
    std::unique_ptr<game::Player> player;
    std::unique_ptr<gui::Canvas> canvas;
    std::unique_ptr<gui::Rectangle> screenQuad;
    std::unique_ptr<game::FireballCircuit> fireballCircuit;
    float fireballShadowX = 0.0f;
    std::unique_ptr<ParticleSystem> particleSystem;
    std::unique_ptr<ParticleEmitter> flameEmitter;
    std::unique_ptr<ParticleEmitter> smokeEmitter;
    std::vector<ParticleSystem*> particleSystems;
    std::unique_ptr<game::InputHandler> inputHandler;
    // The level's torches in its order; those that flicker are updated each frame.
    std::vector<std::unique_ptr<game::TorchLight>> torches;
    std::vector<game::TorchLight*> flickeringTorches;
    std::unique_ptr<game::SpellLight> spellLight;
    std::unique_ptr<game::TorchLight> fireballLight;
    std::vector<game::ILight*> lights;
    std::unique_ptr<TorchFlames> torchFlames;
    std::unique_ptr<SceneOverlays> overlays;
    std::unique_ptr<SceneSound> sound;
};
