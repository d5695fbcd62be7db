// What the scene lays over the walk and the fixed keys that work it: compass, spell-light bar, map, help and pause.
#pragma once

#include "game/SeenTiles.h"

#include <SDL.h>
#include <memory>
#include <vector>

class BitmapFont;
class Camera;
class HelpOverlay;
class MapOverlay;

namespace game {
class Dungeon;
class KeyBindings;
class Player;
}

namespace gui {
class Canvas;
class Compass;
class Control;
class Hud;
class TextLabel;
class TimeBar;
}

class SceneOverlays {
public:
    // Puts its controls into the canvas. The compass and the spell-light bar show only in the free walk; the map,
    // the help and the pause show on their keys.
    SceneOverlays(gui::Hud& hud, const BitmapFont& font, const game::Dungeon& dungeon, gui::Canvas& canvas,
                  bool freeWalk);
    ~SceneOverlays();

    SceneOverlays(const SceneOverlays&) = delete;
    SceneOverlays& operator=(const SceneOverlays&) = delete;

    // Places the overlays for a drawable of this size: the compass and the bar in its right-hand corners, the map,
    // sized to fit within its edges, the help and the pause notice about its middle. Until then they are placed for
    // the start size.
    void fitTo(int32_t width, int32_t height);
    // M, F1 and P; true when the key was one of them.
    bool handleKeyUp(const SDL_Event& event);
    bool isPaused() const { return paused; }
    bool isMapShown() const;
    bool isHelpShown() const;
    // The help lists the keys as they are bound now.
    void showKeys(const game::KeyBindings& bindings);
    // Follows the player and the eye; runs every frame, paused or not.
    void update(const game::Player& player, const Camera& camera);

    const game::SeenTiles& getSeenTiles() const { return seenTiles; }
    const MapOverlay& getMap() const { return *map; }
    const HelpOverlay& getHelp() const { return *help; }
    // Null with the route.
    const gui::Compass* getCompass() const { return compass.get(); }
    const gui::TimeBar* getLightBar() const { return lightBar.get(); }

private:
    const game::Dungeon& dungeon;
    gui::Canvas& canvas;
    bool paused = false;
    game::SeenTiles seenTiles;
    int32_t lookedColumn = 0;
    int32_t lookedRow = 0;
    bool looked = false;
    std::unique_ptr<gui::Compass> compass;
    std::unique_ptr<gui::TimeBar> lightBar;
    std::unique_ptr<MapOverlay> map;
    std::unique_ptr<HelpOverlay> help;
    std::unique_ptr<gui::TextLabel> pauseLabel;
    // What the canvas was given, in drawing order, to be taken back at teardown.
    std::vector<gui::Control*> added;
};
