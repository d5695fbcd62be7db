// The demo scene: its start-up through SceneBuilder, its per-frame work and its teardown.
#include "app/DemoScene.h"

#include "app/PlayerView.h"
#include "app/SceneBuilder.h"
#include "app/SceneOverlays.h"
#include "app/StartupScript.h"
#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/FireballCircuit.h"
#include "game/ILight.h"
#include "game/InputHandler.h"
#include "game/Player.h"
#include "game/SpellLight.h"
#include "game/TorchLight.h"
#include "game/WalkCheck.h"
#include "gui/BitmapFont.h"
#include "gui/Canvas.h"
#include "gui/Hud.h"
#include "gui/Rectangle.h"
#include "level/LevelFile.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "platform/Window.h"
#include "render/GameRenderer.h"

#include <SDL.h>
#include <cstdlib>

DemoScene::DemoScene(Window* targetWindow, bool withRoute, const level::LevelDescription* givenLevel,
                     SceneSound::Output soundOutput, unsigned seed)
    : window(targetWindow)
{
    level::LevelDescription builtIn;
    if (givenLevel == nullptr && !level::LevelFile::load(level::LevelFile::builtInPath, builtIn, game::WalkCheck::warn))
        std::exit(1);
    SceneBuilder(parts, window, givenLevel ? *givenLevel : builtIn, withRoute, soundOutput, seed).build();
}

DemoScene::~DemoScene() = default;

void DemoScene::handleKeyUp(const SDL_Event& event)
{
    beginWalk();
    if (parts.overlays->handleKeyUp(event)) {
        // A paused walk takes no command but the quit key's; its keys still come and go.
        parts.inputHandler->paused = parts.overlays->isPaused();
        return;
    }
    parts.inputHandler->handleKeyUp(event);
    showPlayerEvents();
}

void DemoScene::handleKeyDown(const SDL_Event& event)
{
    parts.inputHandler->handleKeyDown(event);
}

void DemoScene::focusLost()
{
    parts.inputHandler->focusLost();
}

game::KeyBindings DemoScene::boundKeys() const
{
    return parts.inputHandler->boundKeys();
}

void DemoScene::bindKeys(const game::KeyBindings& bindings)
{
    parts.inputHandler->bindKeys(bindings);
    parts.overlays->showKeys(bindings);
}

void DemoScene::setWalkRules(const game::WalkRules& rules)
{
    parts.player->rules = rules;
}

game::WalkRules DemoScene::walkRules() const
{
    return parts.player->rules;
}

void DemoScene::frame(float dt)
{
    update(dt);
    render();
}

void DemoScene::fitWindow()
{
    if (!window->readDrawableSize())
        return;
    parts.renderer->resizeTargets(window->width, window->height);
    parts.overlays->fitTo(parts.renderer->getTargetWidth(), parts.renderer->getTargetHeight());
    parts.playerView->fitTo(parts.renderer->getTargetWidth(), parts.renderer->getTargetHeight());
    parts.camera->viewportWidth = parts.renderer->getTargetWidth();
    parts.camera->viewportHeight = parts.renderer->getTargetHeight();
    parts.camera->projectionDirty = true;
}

bool DemoScene::quitRequested() const
{
    return parts.inputHandler->quitRequested;
}

bool DemoScene::isPaused() const
{
    return parts.overlays->isPaused();
}

void DemoScene::update(float dt)
{
    beginWalk();
    // Paused, the scene's clock stands: nothing moves, flickers or ages, so every frame is drawn the same. Only the
    // keys are kept up with.
    if (parts.overlays->isPaused())
        parts.inputHandler->update(dt);
    else
        advance(dt);
    parts.overlays->update(*parts.player, *parts.camera);
}

void DemoScene::advance(float dt)
{
    // 1. The keys held and released, then the player: its next command, then its movement.
    parts.inputHandler->update(dt);
    parts.player->processQueue();
    parts.player->update(dt);
    showPlayerEvents();
    // 2. The torches flicker; the other two lights follow the choreography.
    for (game::TorchLight* torch : parts.flickeringTorches)
        torch->update(dt);
    // 3. The torch's flame, then the glitter.
    parts.torchFlames->update(dt);
    parts.glitter->update(dt);
    // 4. The particle systems, which move the emitters.
    for (ParticleSystem* system : parts.particleSystems)
        system->update(dt);
    // 5. The choreography.
    choreograph();
    // 6. The sound hears the frame as the updates left it: the torches crackle, the fireball roars while it burns.
    const bool burning = parts.fireballLight && parts.particleSystem && parts.particleSystem->active;
    const glm::vec3 fireball =
        parts.fireballLight ? glm::vec3(parts.fireballLight->position) : parts.camera->position;
    parts.sound->frame(*parts.camera, *parts.player, fireball, burning, parts.renderer->overlayTextList().size());
}

void DemoScene::beginWalk()
{
    parts.player->enterStart();
    showPlayerEvents();
}

// The glitter draws random numbers as it is placed, so what the player did shows before anything else of the frame
// draws them.
void DemoScene::showPlayerEvents()
{
    parts.playerView->show(parts.player->events);
}

void DemoScene::setPassObserver(PassObserver* observer)
{
    parts.renderer->setPassObserver(observer);
}

void DemoScene::render()
{
    // 6. Every pass of the frame, then the frame is presented.
    parts.renderer->renderFrame(parts.camera.get(), &parts.lights, parts.torchFlames.get(), parts.glitter.get(),
                                parts.screenQuad.get(), &parts.particleSystems, parts.canvas.get());
}

void DemoScene::choreograph()
{
    if (parts.fireballCircuit) {
        // The light sits where this frame's update left the flame, before a corner may snap it.
        parts.fireballLight->position = glm::vec4(parts.flameEmitter->position, 1.0f);
        // The smoke turns with the flame, from the same corner.
        const level::FireballCorner* corner = parts.fireballCircuit->cornerReached(parts.flameEmitter->position);
        if (corner) {
            parts.flameEmitter->position = corner->position;
            parts.flameEmitter->drift = corner->flameDrift;
            parts.smokeEmitter->position = corner->position;
            parts.smokeEmitter->drift = corner->smokeDrift;
        }
    }

    if (parts.player->lightClock < game::Player::spellLightSeconds) {
        parts.spellLight->power = parts.spellLightPower;
        parts.spellLight->position = glm::vec4(parts.camera->position, 1.0f);
    } else {
        parts.spellLight->power = 0.0f;
    }

    // Only the first light casts shadows; near the fireball's rectangle that is the fireball, elsewhere the first torch.
    if (parts.fireballCircuit && !parts.torches.empty()) {
        const bool nearFireball = parts.camera->position.x >= parts.fireballShadowX;
        parts.lights.front() = nearFireball ? parts.fireballLight.get() : parts.torches.front().get();
        parts.lights.back() = nearFireball ? parts.torches.front().get() : parts.fireballLight.get();
    }
}
