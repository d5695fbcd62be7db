// A small world for driving a real player without GL: a camera, hand-made cells with messages, the real font and glitter.
#pragma once

#include "assets/Mesh.h"
#include "assets/Texture.h"
#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/MessageList.h"
#include "game/Player.h"
#include "game/Tile.h"
#include "gui/BitmapFont.h"
#include "particles/GlitterEffect.h"
#include "render/GameRenderer.h"

#include <algorithm>
#include <memory>
#include <vector>

struct CellPlan {
    int32_t column;
    int32_t row;
    // Each inner list becomes one message list of the cell; an empty inner list is a list without entries.
    std::vector<std::vector<const char*>> messageLists;
};

class PlayerWorld {
public:
    // The renderer is never initialised: laying out text only appends to its overlay list.
    explicit PlayerWorld(const std::vector<CellPlan>& cells)
        : font(&renderer.overlayTextList())
        , glitter(BillboardPicture{})
    {
        font.loadDescription();
        std::vector<CellPlan> sorted(cells);
        std::sort(sorted.begin(), sorted.end(), [](const CellPlan& a, const CellPlan& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        for (const CellPlan& plan : sorted) {
            dungeon.tiles.push_back(std::make_unique<game::Tile>(plan.column, plan.row));
            game::Tile* tile = dungeon.tiles.back().get();
            for (const std::vector<const char*>& texts : plan.messageLists) {
                dungeon.messageLists.push_back(std::make_unique<MessageList>());
                MessageList* list = dungeon.messageLists.back().get();
                for (const char* text : texts)
                    list->addMessage(text, 640);
                tile->addMessageList(list);
            }
        }
        // Row-major links: next to the following cell, nextRow from every cell to the first cell of the next row.
        for (size_t i = 0; i < dungeon.tiles.size(); ++i) {
            game::Tile* tile = dungeon.tiles[i].get();
            tile->next = i + 1 < dungeon.tiles.size() ? dungeon.tiles[i + 1].get() : nullptr;
            for (size_t j = i + 1; j < dungeon.tiles.size(); ++j) {
                if (dungeon.tiles[j]->row != tile->row) {
                    tile->nextRow = dungeon.tiles[j].get();
                    break;
                }
            }
        }
        dungeon.firstTile = dungeon.tiles.empty() ? nullptr : dungeon.tiles.front().get();
    }

    ~PlayerWorld() { font.releaseLaidOutText(); }

    game::Player& start(float tileSize = 3.0f)
    {
        player = std::make_unique<game::Player>(&camera, &dungeon, &font, &glitter, tileSize);
        return *player;
    }

    // Frames as the scene runs them: the queue step, then the update.
    void runFrames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            player->processQueue();
            player->update(dt);
        }
    }

    size_t quadsOnScreen() const { return renderer.overlayTextList().size(); }

    GameRenderer renderer;
    BitmapFont font;
    GlitterEffect glitter;
    Camera camera;
    game::Dungeon dungeon;
    std::unique_ptr<game::Player> player;
};
