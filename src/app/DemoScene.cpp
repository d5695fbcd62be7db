// The demo scene: start-up, per-frame work and teardown.
#include "app/DemoScene.h"

#include "app/PlayerView.h"
#include "app/SceneOverlays.h"
#include "app/StartupScript.h"
#include "app/StartupSignals.h"
#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "assets/Texture.h"
#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/FireballCircuit.h"
#include "game/ILight.h"
#include "game/InputHandler.h"
#include "game/Player.h"
#include "game/SpellLight.h"
#include "game/Tile.h"
#include "game/TorchLight.h"
#include "game/WalkCheck.h"
#include "gui/BitmapFont.h"
#include "gui/Canvas.h"
#include "gui/Hud.h"
#include "gui/Rectangle.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "platform/Window.h"
#include "render/GameRenderer.h"
#include "render/LitProgram.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

const float spellLightPower = 4.5f;

static_assert(level::LevelCheck::lights == LitProgram::maxLights, "the check must hold a level to the renderer's lights");

}

DemoScene::DemoScene(Window* targetWindow, bool withRoute, const level::LevelDescription* givenLevel,
                     SceneSound::Output soundOutput, unsigned seed)
    : window(targetWindow)
{
    level::LevelDescription builtIn;
    if (givenLevel == nullptr && !level::LevelFile::load(level::LevelFile::builtInPath, builtIn, game::WalkCheck::warn))
        std::exit(1);
    const level::LevelDescription& level = givenLevel ? *givenLevel : builtIn;
    // Until the frame loop reads SDL's quit events, nothing would: a signal ends the start-up as it ends any program.
    const StartupSignals signals;
    // 1. The renderer: shaders, uniforms, render targets.
    renderer = std::make_unique<GameRenderer>();
    renderer->init(window);

    // 2. The level, whose materials and meshes go into the renderer's lists.
    dungeon = std::make_unique<game::Dungeon>();
    dungeon->build(level, renderer->materialList(), renderer->meshList());

    // 3. The eye; the player moves it to its start.
    camera = std::make_unique<Camera>();
    camera->position = glm::vec3(0.0f, 2.0f, 0.0f);
    camera->viewDirty = true;
    camera->projectionDirty = true;
    camera->viewportWidth = renderer->getTargetWidth();
    camera->viewportHeight = renderer->getTargetHeight();

    // 4. The start-up script, in a state that lives only for its run.
    startupScript = std::make_unique<StartupScript>();
    startupScript->run();
    startupScript->readKeys();
    startupScript->readBrightness();
    startupScript->readSound();
    startupScript->close();
    renderer->setBrightness(startupScript->brightness);

    // 5. The font with its atlas and glyph quads.
    loadFont();

    // 6. The spell's glitter.
    glitter = std::make_unique<GlitterEffect>();

    // 7. The HUD's portraits and quads.
    hud = std::make_unique<gui::Hud>();
    hud->loadAssets();

    // 8. The player, who enters the start cell at once.
    player = std::make_unique<game::Player>(camera.get(), dungeon.get(), game::Tile::spacing);
    showPlayerEvents();
    // Only the free walk is stopped by walls and eases its steps; the route walks as it always did.
    const bool freeWalk = !withRoute || !level.route.runsByDefault;
    if (freeWalk)
        player->rules = game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased);

    // 9. The GUI root, which the overlays fill at the end of the start-up.
    canvas = std::make_unique<gui::Canvas>();

    // 10. The full-screen quad of the post-processing passes.
    screenQuad = hud->createRectangle(-1.0f, -1.0f, 2.0f, 2.0f);
    screenQuad->setTextured(true);

    // 11. The walk.
    if (!freeWalk)
        queueRoute(level.route);

    // 12. The fireball: its flame and its smoke.
    if (level.fireball.present) {
        std::array<level::FireballCorner, 4> corners;
        std::copy_n(level.fireball.corners.begin(), corners.size(), corners.begin());
        fireballCircuit = std::make_unique<game::FireballCircuit>(corners);
        fireballShadowX = level.fireball.shadowFromX;
        createParticleSystem(fireballCircuit->start());
    }

    // 13. The key bindings.
    inputHandler = std::make_unique<game::InputHandler>(player.get());
    inputHandler->bindKeys(startupScript->keyBindings);

    // 14. The torches, the spell light and the fireball light.
    createLights(level);

    // 15. The torches' flames.
    torchFlames = std::make_unique<TorchFlames>();
    for (const level::TorchEntry& torch : level.torches) {
        if (torch.hasFlame)
            torchFlames->addFlame(torch.flame.x, torch.flame.y, torch.flame.z);
    }

    // 16. The glitter waits at its start until the first spell.
    glitter->placeAt(level.glitterStart.x, level.glitterStart.y, level.glitterStart.z);

    // 17. The overlays of the walk, with the keys as they are now bound.
    overlays = std::make_unique<SceneOverlays>(*hud, *font, *dungeon, *canvas, freeWalk);
    overlays->showKeys(inputHandler->boundKeys());
    overlays->fitTo(renderer->getTargetWidth(), renderer->getTargetHeight());

    // 18. The sound, at the script's volume, each torch heard from its place through the level's walls.
    std::vector<glm::vec3> torchPlaces;
    for (const level::TorchEntry& torch : level.torches)
        torchPlaces.push_back(torch.position);
    sound = std::make_unique<SceneSound>(soundOutput, startupScript->soundVolume, torchPlaces,
                                         TileOcclusion(dungeon->tiles), seed);
}

void DemoScene::loadFont()
{
    font = std::make_unique<BitmapFont>(&renderer->overlayTextList());
    font->loadDescription();
    // A missing or damaged atlas ends the process inside createTexture with the image error.
    SDL_Surface* atlas = loadImage("assets/fonts/averia_bold_17.PNG");
    MaterialImages images;
    images.diffuse = atlas;
    font->texture = createTexture(images);
    SDL_FreeSurface(atlas);
    font->buildGlyphMeshes();
}

void DemoScene::queueRoute(const level::RouteEntry& route)
{
    for (int32_t code : route.commands)
        player->queueCommand(code);
}

void DemoScene::createParticleSystem(const level::FireballCorner& start)
{
    particleSystem = std::make_unique<ParticleSystem>();

    flameEmitter = std::make_unique<ParticleEmitter>("assets/texture/torch_flame.png", 4.0f);
    flameEmitter->batchSize = 50;
    flameEmitter->emitInterval = 0.1f;
    flameEmitter->maxParticles = 100;
    flameEmitter->minSize = glm::vec2(0.2f, 0.2f);
    flameEmitter->maxSize = glm::vec2(0.4f, 0.4f);
    flameEmitter->lifetime = 0.3f;
    flameEmitter->transparency = 0.5f;
    flameEmitter->position = start.position;
    flameEmitter->spread = glm::vec3(0.06f, 0.06f, 0.06f);
    flameEmitter->drift = start.flameDrift;
    flameEmitter->blendMode = BlendMode::Additive;

    smokeEmitter = std::make_unique<ParticleEmitter>("assets/texture/smoke_01.png", 1.0f);
    smokeEmitter->batchSize = 35;
    smokeEmitter->emitInterval = 0.1f;
    smokeEmitter->maxParticles = 50;
    smokeEmitter->minSize = glm::vec2(0.03f, 0.03f);
    smokeEmitter->maxSize = glm::vec2(0.06f, 0.06f);
    smokeEmitter->lifetime = 0.3f;
    smokeEmitter->transparency = 0.6f;
    smokeEmitter->position = start.position;
    smokeEmitter->spread = glm::vec3(0.08f, 0.08f, 0.08f);
    // On its first side the smoke keeps pace with the flame.
    smokeEmitter->drift = start.flameDrift;
    smokeEmitter->blendMode = BlendMode::Alpha;

    particleSystem->addEmitter(smokeEmitter.get());
    particleSystem->addEmitter(flameEmitter.get());
    particleSystem->init();
    particleSystems.push_back(particleSystem.get());
    particleSystem->active = true;
}

void DemoScene::createLights(const level::LevelDescription& level)
{
    for (const level::TorchEntry& entry : level.torches) {
        torches.push_back(std::make_unique<game::TorchLight>());
        game::TorchLight& torch = *torches.back();
        torch.position = glm::vec4(entry.position, 1.0f);
        torch.color = entry.color;
        torch.power = entry.power;
        torch.basePower = entry.power;
        if (entry.flickers)
            flickeringTorches.push_back(&torch);
    }

    spellLight = std::make_unique<game::SpellLight>();
    spellLight->position = glm::vec4(0.0f, 1.8f, 0.0f, 1.0f);
    spellLight->color = glm::vec3(1.0f, 200.0f / 255.0f, 200.0f / 255.0f);
    spellLight->power = 0.0f;
    spellLight->auxiliary = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);

    // The first torch casts the shadows and the spell light always stays second; the fireball comes last.
    for (const std::unique_ptr<game::TorchLight>& torch : torches) {
        lights.push_back(torch.get());
        if (lights.size() == 1)
            lights.push_back(spellLight.get());
    }
    if (torches.empty())
        lights.push_back(spellLight.get());
    if (level.fireball.present) {
        fireballLight = std::make_unique<game::TorchLight>();
        fireballLight->position = glm::vec4(level.fireball.lightStart, 1.0f);
        fireballLight->color = level.fireball.color;
        fireballLight->power = level.fireball.power;
        fireballLight->basePower = level.fireball.power;
        lights.push_back(fireballLight.get());
    }
}

DemoScene::~DemoScene() = default;

void DemoScene::handleKeyUp(const SDL_Event& event)
{
    if (overlays->handleKeyUp(event))
        return;
    // A paused walk takes no command; it can still be left.
    if (overlays->isPaused() && event.key.keysym.sym != inputHandler->keyQuit)
        return;
    inputHandler->handleKeyUp(event);
    showPlayerEvents();
}

void DemoScene::handleKeyDown(const SDL_Event& event)
{
    inputHandler->handleKeyDown(event);
}

void DemoScene::focusLost()
{
    inputHandler->focusLost();
}

game::KeyBindings DemoScene::boundKeys() const
{
    return inputHandler->boundKeys();
}

void DemoScene::bindKeys(const game::KeyBindings& bindings)
{
    inputHandler->bindKeys(bindings);
    overlays->showKeys(bindings);
}

void DemoScene::setWalkRules(const game::WalkRules& rules)
{
    player->rules = rules;
}

game::WalkRules DemoScene::walkRules() const
{
    return player->rules;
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
    renderer->resizeTargets(window->width, window->height);
    overlays->fitTo(renderer->getTargetWidth(), renderer->getTargetHeight());
    camera->viewportWidth = renderer->getTargetWidth();
    camera->viewportHeight = renderer->getTargetHeight();
    camera->projectionDirty = true;
}

bool DemoScene::quitRequested() const
{
    return inputHandler->quitRequested;
}

bool DemoScene::isPaused() const
{
    return overlays->isPaused();
}

void DemoScene::update(float dt)
{
    // Paused, the scene's clock stands: nothing moves, flickers or ages, so every frame is drawn the same.
    if (!overlays->isPaused())
        advance(dt);
    overlays->update(*player, *camera);
}

void DemoScene::advance(float dt)
{
    // 1. The keys held and released, then the player: its next command, then its movement.
    inputHandler->update(dt);
    player->processQueue();
    player->update(dt);
    showPlayerEvents();
    // 2. The torches flicker; the other two lights follow the choreography.
    for (game::TorchLight* torch : flickeringTorches)
        torch->update(dt);
    // 3. The torch's flame, then the glitter.
    torchFlames->update(dt);
    glitter->update(dt);
    // 4. The particle systems, which move the emitters.
    for (ParticleSystem* system : particleSystems)
        system->update(dt);
    // 5. The choreography.
    choreograph();
    // 6. The sound hears the frame as the updates left it: the torches crackle, the fireball roars while it burns.
    const bool burning = fireballLight && particleSystem && particleSystem->active;
    const glm::vec3 fireball = fireballLight ? glm::vec3(fireballLight->position) : camera->position;
    sound->frame(*camera, *player, fireball, burning, renderer->overlayTextList().size());
}

// The glitter draws random numbers as it is placed, so what the player did shows before anything else of the frame
// draws them.
void DemoScene::showPlayerEvents()
{
    PlayerView(*font, *glitter).show(player->events);
}

void DemoScene::setPassObserver(PassObserver* observer)
{
    renderer->setPassObserver(observer);
}

void DemoScene::render()
{
    // 6. Every pass of the frame, then the frame is presented.
    renderer->renderFrame(camera.get(), &lights, torchFlames.get(), glitter.get(), screenQuad.get(), &particleSystems,
                          canvas.get());
}

void DemoScene::choreograph()
{
    if (fireballCircuit) {
        // The light sits where this frame's update left the flame, before a corner may snap it.
        fireballLight->position = glm::vec4(flameEmitter->position, 1.0f);
        // The smoke turns with the flame, from the same corner.
        if (const level::FireballCorner* corner = fireballCircuit->cornerReached(flameEmitter->position)) {
            flameEmitter->position = corner->position;
            flameEmitter->drift = corner->flameDrift;
            smokeEmitter->position = corner->position;
            smokeEmitter->drift = corner->smokeDrift;
        }
    }

    if (player->lightClock < game::Player::spellLightSeconds) {
        spellLight->power = spellLightPower;
        spellLight->position = glm::vec4(camera->position, 1.0f);
    } else {
        spellLight->power = 0.0f;
    }

    // Only the first light casts shadows; near the fireball's rectangle that is the fireball, elsewhere the first torch.
    if (fireballCircuit && !torches.empty()) {
        const bool nearFireball = camera->position.x >= fireballShadowX;
        lights.front() = nearFireball ? fireballLight.get() : torches.front().get();
        lights.back() = nearFireball ? torches.front().get() : fireballLight.get();
    }
}
