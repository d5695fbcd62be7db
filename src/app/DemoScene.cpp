// The demo scene: start-up, per-frame work and teardown.
#include "app/DemoScene.h"

#include "app/StartupScript.h"
#include "app/StartupSignals.h"
#include "assets/ImageFile.h"
#include "assets/MaterialImages.h"
#include "assets/Texture.h"
#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/ILight.h"
#include "game/InputHandler.h"
#include "game/Player.h"
#include "game/SpellLight.h"
#include "game/Tile.h"
#include "game/TorchLight.h"
#include "gui/BitmapFont.h"
#include "gui/Canvas.h"
#include "gui/Hud.h"
#include "gui/Rectangle.h"
#include "particles/GlitterEffect.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "particles/TorchFlames.h"
#include "platform/WindowSize.h"
#include "render/GameRenderer.h"

#include <SDL.h>

namespace {

// The built-in walk, as runs of one command code: (count, code).
struct RouteRun {
    int count;
    game::Player::Command code;
};

// The codes by their names, short enough that the route stays a table.
using C = game::Player::Command;
const RouteRun route[] = {
    {4, C::DismissMessage}, {1, C::Forward}, {3, C::DismissMessage}, {1, C::WaitCommand}, {2, C::Forward},
    {2, C::DismissMessage}, {1, C::WaitCommand}, {1, C::TurnLeft}, {2, C::DismissMessage}, {1, C::Forward},
    {2, C::DismissMessage}, {1, C::TurnRight}, {2, C::DismissMessage}, {1, C::Forward}, {4, C::DismissMessage},
    {1, C::WaitCommand}, {1, C::TurnLeft}, {2, C::DismissMessage}, {1, C::Forward}, {2, C::DismissMessage},
    {1, C::Forward}, {4, C::DismissMessage}, {1, C::WaitCommand}, {1, C::CastSpell}, {1, C::DismissMessage},
    {1, C::TurnLeft}, {2, C::DismissMessage}, {1, C::TurnRight}, {5, C::Forward}, {1, C::DismissMessage},
    {2, C::TurnRight}, {1, C::DismissMessage}, {1, C::EndSpellLight}, {1, C::Forward}, {1, C::DismissMessage},
    {1, C::TurnLeft}, {1, C::DismissMessage}, {1, C::Forward}, {3, C::DismissMessage}, {1, C::WaitCommand},
    {1, C::Forward}, {3, C::DismissMessage}, {1, C::WaitCommand}, {3, C::DismissMessage}, {1, C::Forward},
    {3, C::DismissMessage}, {1, C::StrafeRight}, {26, C::DismissMessage}, {1, C::Forward}, {3, C::DismissMessage},
    {1, C::TurnLeft}, {6, C::DismissMessage},
};

// The fireball's square: where the flame turns, and the drifts it and its smoke take from there.
struct FireballCorner {
    glm::vec3 position;
    glm::vec3 flameDrift;
    glm::vec3 smokeDrift;
};

const FireballCorner cornerMinusX = {{18.0f, 0.4f, 27.0f}, {0.0f, 0.2f, -1.5f}, {0.0f, 0.15f, -1.4f}};
const FireballCorner cornerMinusZ = {{18.0f, 1.2f, 21.0f}, {1.5f, -0.2f, 0.0f}, {1.4f, -0.15f, 0.0f}};
const FireballCorner cornerPlusX = {{24.0f, 0.4f, 21.0f}, {0.0f, 0.2f, 1.5f}, {0.0f, 0.15f, 1.4f}};
const FireballCorner cornerPlusZ = {{24.0f, 1.2f, 27.0f}, {-1.5f, -0.2f, 0.0f}, {-1.4f, -0.15f, 0.0f}};

const float spellLightPower = 4.5f;
// Near the fireball's square the fireball light casts the shadows, elsewhere the wall torch.
const float fireballShadowX = 17.0f;

}

DemoScene::DemoScene(Window* targetWindow, bool withRoute, SceneSound::Output soundOutput)
    : window(targetWindow)
{
    // Until the frame loop reads SDL's quit events, nothing would: a signal ends the start-up as it ends any program.
    const StartupSignals signals;
    // 1. The renderer: shaders, uniforms, render targets.
    renderer = std::make_unique<GameRenderer>();
    renderer->init(window);

    // 2. The level, whose materials and meshes go into the renderer's lists.
    dungeon = std::make_unique<game::Dungeon>();
    dungeon->build(renderer->materials, renderer->meshes);

    // 3. The eye; the player moves it to its start.
    camera = std::make_unique<Camera>();
    camera->position = glm::vec3(0.0f, 2.0f, 0.0f);
    camera->viewDirty = true;
    camera->projectionDirty = true;
    camera->viewportWidth = platform::windowWidth;
    camera->viewportHeight = platform::windowHeight;

    // 4. The start-up script, in a state that lives only for its run.
    startupScript = std::make_unique<StartupScript>();
    startupScript->run();
    startupScript->readKeys();
    startupScript->readSound();
    startupScript->close();

    // 5. The font with its atlas and glyph quads.
    loadFont();

    // 6. The spell's glitter.
    glitter = std::make_unique<GlitterEffect>();

    // 7. The HUD's portraits and quads.
    hud = std::make_unique<gui::Hud>();
    hud->loadAssets();

    // 8. The player, who enters the start cell at once.
    player = std::make_unique<game::Player>(camera.get(), dungeon.get(), font.get(), glitter.get(), game::Tile::spacing);

    // 9. The GUI root, which stays empty.
    canvas = std::make_unique<gui::Canvas>();

    // 10. The full-screen quad of the post-processing passes.
    screenQuad.reset(hud->createRectangle(-1.0f, -1.0f, 2.0f, 2.0f));
    screenQuad->setTextured(true);

    // 11. The walk.
    if (withRoute)
        queueRoute();

    // 12. The fireball: its flame and its smoke.
    createParticleSystem();

    // 13. The key bindings.
    inputHandler = std::make_unique<game::InputHandler>(player.get());
    inputHandler->bindKeys(startupScript->keyBindings);

    // 14. The wall torch, the spell light and the fireball light.
    createLights();

    // 15. The wall torch's flame.
    torchFlames = std::make_unique<TorchFlames>();
    torchFlames->addFlame(4.1f, 2.0f, 15.0f);

    // 16. The glitter waits at its start until the first spell.
    glitter->placeAt(0.0f, 1.0f, 0.8f);

    // 17. The sound, at the script's volume.
    sound = std::make_unique<SceneSound>(soundOutput, startupScript->soundVolume);
}

void DemoScene::loadFont()
{
    font = std::make_unique<BitmapFont>(&renderer->overlayText);
    font->loadDescription();
    // A missing or damaged atlas ends the process inside createTexture with the image error.
    SDL_Surface* atlas = loadImage("assets/fonts/averia_bold_17.PNG");
    MaterialImages images;
    images.diffuse = atlas;
    font->texture = createTexture(images);
    SDL_FreeSurface(atlas);
    font->buildGlyphMeshes();
}

void DemoScene::queueRoute()
{
    for (const RouteRun& run : route)
        for (int i = 0; i < run.count; ++i)
            player->queueCommand(run.code);
}

void DemoScene::createParticleSystem()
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
    flameEmitter->position = cornerPlusZ.position;
    flameEmitter->spread = glm::vec3(0.06f, 0.06f, 0.06f);
    flameEmitter->drift = cornerPlusZ.flameDrift;
    flameEmitter->blendMode = BlendMode::Additive;

    smokeEmitter = std::make_unique<ParticleEmitter>("assets/texture/smoke_01.png", 1.0f);
    smokeEmitter->batchSize = 35;
    smokeEmitter->emitInterval = 0.1f;
    smokeEmitter->maxParticles = 50;
    smokeEmitter->minSize = glm::vec2(0.03f, 0.03f);
    smokeEmitter->maxSize = glm::vec2(0.06f, 0.06f);
    smokeEmitter->lifetime = 0.3f;
    smokeEmitter->transparency = 0.6f;
    smokeEmitter->position = cornerPlusZ.position;
    smokeEmitter->spread = glm::vec3(0.08f, 0.08f, 0.08f);
    // On its first side the smoke keeps pace with the flame.
    smokeEmitter->drift = cornerPlusZ.flameDrift;
    smokeEmitter->blendMode = BlendMode::Alpha;

    particleSystem->addEmitter(smokeEmitter.get());
    particleSystem->addEmitter(flameEmitter.get());
    particleSystem->init();
    particleSystems.push_back(particleSystem.get());
    particleSystem->active = true;
}

void DemoScene::createLights()
{
    wallTorch = std::make_unique<game::TorchLight>();
    wallTorch->position = glm::vec4(4.0f, 2.0f, 15.0f, 1.0f);
    wallTorch->color = glm::vec3(1.0f, 147.0f / 255.0f, 41.0f / 255.0f);
    wallTorch->power = 4.5f;
    wallTorch->basePower = 4.5f;

    spellLight = std::make_unique<game::SpellLight>();
    spellLight->position = glm::vec4(0.0f, 1.8f, 0.0f, 1.0f);
    spellLight->color = glm::vec3(1.0f, 200.0f / 255.0f, 200.0f / 255.0f);
    spellLight->power = 0.0f;
    spellLight->auxiliary = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);

    fireballLight = std::make_unique<game::TorchLight>();
    fireballLight->position = glm::vec4(0.0f, 1.2f, 12.0f, 1.0f);
    fireballLight->color = glm::vec3(1.0f, 147.0f / 255.0f, 71.0f / 255.0f);
    fireballLight->power = 7.5f;
    fireballLight->basePower = 7.5f;

    lights.push_back(wallTorch.get());
    lights.push_back(spellLight.get());
    lights.push_back(fireballLight.get());
}

DemoScene::~DemoScene()
{
    // The device stops before anything it plays goes.
    sound.reset();
    // 1. The wall torch's light, then the spell light.
    wallTorch.reset();
    spellLight.reset();
    // 2. The torch flames, the glitter and the player.
    torchFlames.reset();
    glitter.reset();
    player.reset();
    // 3. The script runner; its state is long closed.
    startupScript.reset();
    // 4. The canvas, the HUD, then the renderer while the context still exists.
    canvas.reset();
    hud.reset();
    // The font takes its laid-out text out of the renderer's overlay list as it goes, so it goes first.
    font.reset();
    renderer.reset();
    // 5. The two lists.
    lights.clear();
    lights.shrink_to_fit();
    particleSystems.clear();
    particleSystems.shrink_to_fit();
    // The rest of what the scene made, last made first.
    fireballLight.reset();
    inputHandler.reset();
    particleSystem.reset();
    smokeEmitter.reset();
    flameEmitter.reset();
    screenQuad.reset();
    camera.reset();
    dungeon.reset();
}

void DemoScene::handleKeyUp(const SDL_Event& event)
{
    inputHandler->handleKeyUp(event);
}

game::KeyBindings DemoScene::boundKeys() const
{
    return inputHandler->boundKeys();
}

void DemoScene::bindKeys(const game::KeyBindings& bindings)
{
    inputHandler->bindKeys(bindings);
}

void DemoScene::frame(float dt)
{
    update(dt);
    render();
}

bool DemoScene::quitRequested() const
{
    return inputHandler->quitRequested;
}

void DemoScene::update(float dt)
{
    // 1. The player: its next command, then its movement.
    player->processQueue();
    player->update(dt);
    // 2. The wall torch flickers; the other two lights follow the choreography.
    wallTorch->update(dt);
    // 3. The torch's flame, then the glitter.
    torchFlames->update(dt);
    glitter->update(dt);
    // 4. The particle systems, which move the emitters.
    for (ParticleSystem* system : particleSystems)
        system->update(dt);
    // 5. The choreography.
    choreograph();
    // 6. The sound hears the frame as the updates left it.
    sound->frame(*camera, *player, glm::vec3(wallTorch->position), glm::vec3(fireballLight->position),
                 particleSystem->active, renderer->overlayText.size());
}

void DemoScene::setPassObserver(PassObserver* observer)
{
    renderer->passObserver = observer;
}

void DemoScene::render()
{
    // 6. Every pass of the frame, then the frame is presented.
    renderer->renderFrame(camera.get(), &lights, torchFlames.get(), glitter.get(), screenQuad.get(), &particleSystems,
                          canvas.get());
}

void DemoScene::choreograph()
{
    // The light sits where this frame's update left the flame, before a corner may snap it.
    fireballLight->position = glm::vec4(flameEmitter->position, 1.0f);

    const float x = flameEmitter->position.x;
    const float z = flameEmitter->position.z;
    const FireballCorner* corner = nullptr;
    if (x < 18.0f && z > 24.0f)
        corner = &cornerMinusX;
    else if (z < 21.0f && x < 21.0f)
        corner = &cornerMinusZ;
    else if (x > 24.0f && z < 24.0f)
        corner = &cornerPlusX;
    else if (z > 27.0f && x > 21.0f)
        corner = &cornerPlusZ;
    // The smoke turns with the flame, from the same corner.
    if (corner) {
        flameEmitter->position = corner->position;
        flameEmitter->drift = corner->flameDrift;
        smokeEmitter->position = corner->position;
        smokeEmitter->drift = corner->smokeDrift;
    }

    if (player->lightClock < game::Player::spellLightSeconds) {
        spellLight->power = spellLightPower;
        spellLight->position = glm::vec4(camera->position, 1.0f);
    } else {
        spellLight->power = 0.0f;
    }

    // Only the first light casts shadows; the spell light always stays second.
    if (camera->position.x >= fireballShadowX) {
        lights[0] = fireballLight.get();
        lights[2] = wallTorch.get();
    } else {
        lights[0] = wallTorch.get();
        lights[2] = fireballLight.get();
    }
}
