// What the demo scene is made of: each part that SceneBuilder makes, held in the order it makes them.
#pragma once

#include <memory>
#include <vector>

class BitmapFont;
class Camera;
class GameRenderer;
class GlitterEffect;
class ParticleEmitter;
class ParticleSystem;
class PlayerView;
class SceneOverlays;
class SceneSound;
class StartupScript;
class TorchFlames;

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

// Declared in the order the builder makes them, so the default destructor tears the scene down the last made
// first: the sound's device stops before anything it plays goes, the overlays take their controls out of the
// canvas, and the renderer goes last, while the context still exists.
struct SceneParts {
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<game::Dungeon> dungeon;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<StartupScript> startupScript;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<GlitterEffect> glitter;
    std::unique_ptr<gui::Hud> hud;
    std::unique_ptr<game::Player> player;
    // Shows what the player tells, for as long as the scene runs, on the font and the glitter made before it.
    std::unique_ptr<PlayerView> playerView;
    std::unique_ptr<gui::Canvas> canvas;
    std::unique_ptr<gui::Rectangle> screenQuad;
    // Without a fireball in the level, the circuit, the particle system, its emitters and the fireball light are null.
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
    float spellLightPower = 0.0f;
    std::unique_ptr<game::TorchLight> fireballLight;
    std::vector<game::ILight*> lights;
    std::unique_ptr<TorchFlames> torchFlames;
    std::unique_ptr<SceneOverlays> overlays;
    std::unique_ptr<SceneSound> sound;
};
