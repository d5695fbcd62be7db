// The scene's overlays: made into the canvas, kept up with the walk, and shown or hidden by their keys.
#include "app/SceneOverlays.h"

#include "app/HelpOverlay.h"
#include "app/MapOverlay.h"
#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/KeyBindings.h"
#include "game/Player.h"
#include "game/Tile.h"
#include "gui/Canvas.h"
#include "gui/Compass.h"
#include "gui/Hud.h"
#include "gui/TextLabel.h"
#include "gui/TimeBar.h"
#include "platform/WindowSize.h"


namespace {

// Sizes and margin are in the layout's pixels; fitTo keeps the margin between the overlays and the
// drawable's edges.
const float compassSide = 64.0f;
const float edge = 16.0f;
const float barWidth = 200.0f;
const float barHeight = 14.0f;

}

// With the route, the compass and the light bar are never made and stay null, so every later use
// tests them first.
SceneOverlays::SceneOverlays(gui::Hud& hud, const BitmapFont& font, const game::Dungeon& levelDungeon,
                             gui::Canvas& sceneCanvas, bool freeWalk)
    : dungeon(levelDungeon)
    , canvas(sceneCanvas)
    , map(std::make_unique<MapOverlay>(hud, font, levelDungeon))
    , help(std::make_unique<HelpOverlay>(hud, font))
    , pauseLabel(std::make_unique<gui::TextLabel>(*hud.blankQuad, font))
{
    if (freeWalk) {
        compass = std::make_unique<gui::Compass>(hud, font, 0.0f, 0.0f, compassSide);
        lightBar = std::make_unique<gui::TimeBar>(hud, font, "Light", 0.0f, 0.0f, barWidth, barHeight);
        // Hidden until update finds a spell light burning.
        lightBar->setVisible(false);
        added = {compass.get(), lightBar.get()};
    }
    // The text must be set before fitTo, which reads it back and sets it again at its real place;
    // the zeros here are only passing.
    pauseLabel->setText("Paused (P goes on)", 0, 0);
    pauseLabel->setVisible(false);
    fitTo(platform::windowWidth, platform::windowHeight);
    map->setVisible(false);
    help->setVisible(false);
    // The help covers the map, and the pause notice stays readable over both.
    added.insert(added.end(), {map.get(), help.get(), pauseLabel.get()});
    canvas.controls.insert(canvas.controls.end(), added.begin(), added.end());
}

SceneOverlays::~SceneOverlays()
{
    // The canvas holds bare pointers to these controls, so it must outlive this object, and they
    // are taken out before the members that own them are destroyed.
    for (gui::Control* control : added)
        canvas.controls.remove(control);
}

void SceneOverlays::fitTo(int32_t width, int32_t height)
{
    // The overlay is laid out in the start size's pixels and drawn from the drawable's lower-left corner, so the
    // drawable's top stands this far down in the layout.
    const float top = static_cast<float>(platform::windowHeight - height);
    const float right = static_cast<float>(width);
    // Always comes to the start height, since the layout's origin is tied to the lower edge: from
    // a start height of 600, a drawable 800 high gives top -200 and bottom 600.
    const float bottom = top + static_cast<float>(height);
    const float middleX = right * 0.5f;
    const float middleY = top + static_cast<float>(height) * 0.5f;
    // At a width of 1000 the compass starts at x = 1000 - 16 - 64 = 920.
    if (compass)
        compass->moveTo(right - edge - compassSide, top + edge);
    if (lightBar)
        lightBar->moveTo(right - edge - barWidth, bottom - edge - barHeight);
    map->fitTo(middleX, middleY, right - 2.0f * edge, static_cast<float>(height) - 2.0f * edge);
    help->centreOn(middleX, middleY);
    pauseLabel->setText(pauseLabel->getText(), static_cast<int32_t>(middleX) - 80, static_cast<int32_t>(top) + 40);
}

bool SceneOverlays::handleKeyUp(const SDL_Event& event)
{
    // Acting on the release makes a held key, which repeats only its key-down, switch once.
    if (event.type != SDL_KEYUP)
        return false;
    switch (event.key.keysym.sym) {
    case SDLK_m:
        map->setVisible(!map->isVisible());
        return true;
    case SDLK_F1:
        help->setVisible(!help->isVisible());
        return true;
    case SDLK_p:
        // Only the flag and the notice change here; the scene learns of the pause through
        // isPaused.
        paused = !paused;
        pauseLabel->setVisible(paused);
        return true;
    default:
        return false;
    }
}

bool SceneOverlays::isMapShown() const
{
    return map->visible;
}

bool SceneOverlays::isHelpShown() const
{
    return help->visible;
}

void SceneOverlays::showKeys(const game::KeyBindings& bindings)
{
    help->showKeys(bindings);
}

void SceneOverlays::update(const game::Player& player, const Camera& camera)
{
    // The tile underfoot changes only at the end of a step.
    if (!looked || player.column != lookedColumn || player.row != lookedRow) {
        const game::Tile* tile = game::findTile(dungeon.firstTile, player.column, player.row);
        // Off the tiles nothing is added to what was seen, yet the place is still remembered, so
        // the search is not repeated until the player moves.
        if (tile)
            seenTiles.lookFrom(*tile, dungeon.firstTile);
        lookedColumn = player.column;
        lookedRow = player.row;
        // Without this flag, a player starting at column 0, row 0 would match the initial values
        // and never look round.
        looked = true;
    }
    map->update(seenTiles, camera.position.x, camera.position.z, camera.rotation.y);
    if (compass)
        compass->setHeading(camera.rotation.y);
    if (lightBar) {
        // The clock counts up from the cast: a quarter of the way through, the bar stands at 0.75.
        // SceneSound uses the same test for the spell's end.
        const bool lit = player.lightClock < game::Player::spellLightSeconds;
        lightBar->setVisible(lit);
        lightBar->setFraction(1.0f - player.lightClock / game::Player::spellLightSeconds);
    }
}
