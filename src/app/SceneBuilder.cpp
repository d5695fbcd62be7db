// The demo scene's start-up: each part made from the level's description, in the order that gives its frames.
#include "app/SceneBuilder.h"

#include "app/PlayerView.h"
#include "app/SceneOverlays.h"
#include "app/SceneParts.h"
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
#include "game/WalkRules.h"
#include "gui/BitmapFont.h"
#include "gui/Canvas.h"
#include "gui/Hud.h"
#include "gui/Rectangle.h"
#include "level/LevelCheck.h"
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

namespace {

static_assert(level::LevelCheck::lights == LitProgram::maxLights,
              "the check must hold a level to the renderer's lights");

// An emitter of the fireball at its start, heading the way the flame goes from there.
std::unique_ptr<ParticleEmitter> makeEmitter(const level::EmitterSettings& settings, const level::FireballCorner& start)
{
    auto emitter = std::make_unique<ParticleEmitter>(settings.texture.c_str(), settings.atlasDivisions);
    emitter->batchSize = settings.batchSize;
    emitter->emitInterval = settings.emitInterval;
    emitter->maxParticles = settings.maxParticles;
    emitter->minSize = settings.minSize;
    emitter->maxSize = settings.maxSize;
    emitter->lifetime = settings.lifetime;
    emitter->transparency = settings.transparency;
    emitter->position = start.position;
    emitter->spread = settings.spread;
    emitter->drift = start.flameDrift;
    emitter->blendMode = settings.blend == level::Blend::additive ? BlendMode::Additive : BlendMode::Alpha;
    return emitter;
}

}

SceneBuilder::SceneBuilder(SceneParts& madeParts, Window* targetWindow, const level::LevelDescription& description,
                           bool withRoute, SceneSound::Output output, unsigned seed)
    : parts(madeParts)
    , window(targetWindow)
    , level(description)
    , freeWalk(!withRoute || !description.route.runsByDefault)
    , soundOutput(output)
    , soundSeed(seed)
{
}

// The order is part of what the scene shows and prints; SceneParts declares the parts in it, so they go in reverse.
// - The renderer comes first: every later part puts its GL objects into its lists or reads its targets' size, and
//   its set-up lines are printed before the level's and the start-up script's.
// - rand() is drawn by the emitters' first batches, then by the torch flames, then by the glitter's place; the
//   frames' particles and flicker go on from those draws, so none of the three may move.
// - The player is made once the font and the glitter exist; what it tells on the start tile, which it enters when the
//   walk begins, is shown at once.
// - The route is queued and the keys are bound once the player exists; the lights are ordered once all of them exist.
// - The overlays come after everything they show (the HUD, the font, the dungeon, the bound keys); the sound comes
//   last, so its device starts once everything it plays exists, and stops first.
void SceneBuilder::build()
{
    // Until the frame loop reads SDL's quit events, nothing would: a signal ends the start-up as it ends any program.
    const StartupSignals signals;
    makeRenderer();
    buildDungeon();
    placeEye();
    runStartupScript();
    loadFont();
    makeGlitter();
    loadHud();
    makePlayer();
    makeCanvas();
    makeScreenQuad();
    queueRoute();
    makeFireball();
    bindKeys();
    makeLights();
    orderLights();
    makeTorchFlames();
    placeGlitter();
    showOverlays();
    startSound();
}

// Shaders, uniforms and render targets.
void SceneBuilder::makeRenderer()
{
    parts.renderer = std::make_unique<GameRenderer>();
    parts.renderer->init(window);
}

void SceneBuilder::buildDungeon()
{
    parts.dungeon = std::make_unique<game::Dungeon>();
    parts.dungeon->build(level, parts.renderer->materialList(), parts.renderer->meshList());
}

// The player moves the eye to its start.
void SceneBuilder::placeEye()
{
    parts.camera = std::make_unique<Camera>();
    Camera& camera = *parts.camera;
    camera.position = glm::vec3(0.0f, 2.0f, 0.0f);
    camera.viewDirty = true;
    camera.projectionDirty = true;
    camera.viewportWidth = parts.renderer->getTargetWidth();
    camera.viewportHeight = parts.renderer->getTargetHeight();
}

// The script's state lives only for its run; the keys, the brightness and the volume it chose stay.
void SceneBuilder::runStartupScript()
{
    parts.startupScript = std::make_unique<StartupScript>();
    StartupScript& script = *parts.startupScript;
    script.run();
    script.readKeys();
    script.readBrightness();
    script.readSound();
    script.close();
    parts.renderer->setBrightness(script.brightness);
}

void SceneBuilder::loadFont()
{
    parts.font = std::make_unique<BitmapFont>(&parts.renderer->overlayTextList());
    BitmapFont& font = *parts.font;
    font.loadDescription();
    // A missing or damaged atlas ends the process inside createTexture with the image error.
    SDL_Surface* atlas = loadImage("assets/fonts/averia_bold_17.PNG");
    MaterialImages images;
    images.diffuse = atlas;
    font.texture = createTexture(images);
    SDL_FreeSurface(atlas);
    font.buildGlyphMeshes();
}

void SceneBuilder::makeGlitter()
{
    parts.glitter = std::make_unique<GlitterEffect>();
}

// The portraits and the quads of the HUD.
void SceneBuilder::loadHud()
{
    parts.hud = std::make_unique<gui::Hud>();
    parts.hud->loadAssets();
}

// The player at the start, under the rules of its walk: it enters the start cell when the walk begins, and what it
// tells is shown for the drawable as it is.
void SceneBuilder::makePlayer()
{
    parts.player = std::make_unique<game::Player>(parts.camera.get(), parts.dungeon.get(), game::Tile::spacing);
    parts.playerView = std::make_unique<PlayerView>(*parts.font, *parts.glitter);
    parts.playerView->fitTo(parts.renderer->getTargetWidth(), parts.renderer->getTargetHeight());
    if (freeWalk)
        parts.player->rules = game::WalkRules(game::WalkRules::Walls, game::WalkRules::Eased);
}

// The GUI root, which the overlays fill at the end.
void SceneBuilder::makeCanvas()
{
    parts.canvas = std::make_unique<gui::Canvas>();
}

// The full-screen quad of the post-processing passes.
void SceneBuilder::makeScreenQuad()
{
    parts.screenQuad = parts.hud->createRectangle(-1.0f, -1.0f, 2.0f, 2.0f);
    parts.screenQuad->setTextured(true);
}

void SceneBuilder::queueRoute()
{
    if (freeWalk)
        return;
    for (int32_t code : level.route.commands)
        parts.player->queueCommand(code);
}

// The smoke is added to the system first: its first batch takes the first draws of rand(), and it is drawn under the
// flame.
void SceneBuilder::makeFireball()
{
    const level::FireballEntry& fireball = level.fireball;
    if (!fireball.present)
        return;
    std::array<level::FireballCorner, 4> corners;
    std::copy_n(fireball.corners.begin(), corners.size(), corners.begin());
    parts.fireballCircuit = std::make_unique<game::FireballCircuit>(corners);
    parts.fireballShadowX = fireball.shadowFromX;

    parts.particleSystem = std::make_unique<ParticleSystem>();
    ParticleSystem& system = *parts.particleSystem;
    const level::FireballCorner& start = parts.fireballCircuit->start();
    parts.flameEmitter = makeEmitter(fireball.flame, start);
    // On its first side the smoke keeps pace with the flame.
    parts.smokeEmitter = makeEmitter(fireball.smoke, start);
    system.addEmitter(parts.smokeEmitter.get());
    system.addEmitter(parts.flameEmitter.get());
    system.init();
    parts.particleSystems.push_back(&system);
    system.active = true;
}

// The keys as the start-up script bound them.
void SceneBuilder::bindKeys()
{
    parts.inputHandler = std::make_unique<game::InputHandler>(parts.player.get());
    parts.inputHandler->bindKeys(parts.startupScript->keyBindings);
}

// The torches in the level's order, the spell light, then the fireball's light.
void SceneBuilder::makeLights()
{
    for (const level::TorchEntry& entry : level.torches) {
        parts.torches.push_back(std::make_unique<game::TorchLight>());
        game::TorchLight& torch = *parts.torches.back();
        torch.position = glm::vec4(entry.position, 1.0f);
        torch.color = entry.color;
        torch.power = entry.power;
        torch.basePower = entry.power;
        if (entry.flickers)
            parts.flickeringTorches.push_back(&torch);
    }

    const level::SpellLightEntry& spell = level.spellLight;
    parts.spellLight = std::make_unique<game::SpellLight>();
    parts.spellLight->position = glm::vec4(spell.start, 1.0f);
    parts.spellLight->color = spell.color;
    parts.spellLight->power = 0.0f;
    parts.spellLight->auxiliary = spell.auxiliary;
    parts.spellLightPower = spell.power;

    const level::FireballEntry& fireball = level.fireball;
    if (!fireball.present)
        return;
    parts.fireballLight = std::make_unique<game::TorchLight>();
    parts.fireballLight->position = glm::vec4(fireball.lightStart, 1.0f);
    parts.fireballLight->color = fireball.color;
    parts.fireballLight->power = fireball.power;
    parts.fireballLight->basePower = fireball.power;
}

// The renderer's first light casts the shadows: the first torch, until the choreography swaps it with the
// fireball, which comes last; the spell light always stays second.
void SceneBuilder::orderLights()
{
    for (const std::unique_ptr<game::TorchLight>& torch : parts.torches) {
        parts.lights.push_back(torch.get());
        if (parts.lights.size() == 1)
            parts.lights.push_back(parts.spellLight.get());
    }
    if (parts.torches.empty())
        parts.lights.push_back(parts.spellLight.get());
    if (parts.fireballLight)
        parts.lights.push_back(parts.fireballLight.get());
}

void SceneBuilder::makeTorchFlames()
{
    parts.torchFlames = std::make_unique<TorchFlames>();
    for (const level::TorchEntry& torch : level.torches) {
        if (torch.hasFlame)
            parts.torchFlames->addFlame(torch.flame.x, torch.flame.y, torch.flame.z);
    }
}

// The glitter waits at its start until the first spell.
void SceneBuilder::placeGlitter()
{
    const glm::vec3& start = level.glitterStart;
    parts.glitter->placeAt(start.x, start.y, start.z);
}

// The overlays of the walk, with the keys as they are bound now.
void SceneBuilder::showOverlays()
{
    parts.overlays = std::make_unique<SceneOverlays>(*parts.hud, *parts.font, *parts.dungeon, *parts.canvas, freeWalk);
    parts.overlays->showKeys(parts.inputHandler->boundKeys());
    parts.overlays->fitTo(parts.renderer->getTargetWidth(), parts.renderer->getTargetHeight());
}

// At the start-up script's volume, each torch heard from its place through the level's walls.
void SceneBuilder::startSound()
{
    std::vector<glm::vec3> torchPlaces;
    for (const level::TorchEntry& torch : level.torches)
        torchPlaces.push_back(torch.position);
    parts.sound = std::make_unique<SceneSound>(soundOutput, parts.startupScript->soundVolume, torchPlaces,
                                               TileOcclusion(parts.dungeon->tiles), soundSeed);
}
