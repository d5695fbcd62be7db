// A small world for driving a real player without GL: a camera, hand-made cells with messages, and what the player's
// events leave on display.
#pragma once

#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/MessageList.h"
#include "game/Player.h"
#include "game/PlayerEvent.h"
#include "game/Tile.h"

#include <algorithm>
#include <cstring>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

struct CellPlan {
    int32_t column;
    int32_t row;
    // Each inner list becomes one message list of the cell; an empty inner list is a list without entries.
    std::vector<std::vector<const char*>> messageLists;
};

// What the events told so far leave on display, as the scene shows them.
struct PlayerDisplay {
    std::vector<const MessageEntry*> messages;
    // The messages on display that the dismissal hint goes under.
    std::vector<const MessageEntry*> hinted;
    bool glitterLit = false;
    glm::vec3 glitterSpot = glm::vec3(0.0f);
    // Every cast restarts the glitter, so each is counted.
    size_t spellsCast = 0;
};

class PlayerWorld {
public:
    explicit PlayerWorld(const std::vector<CellPlan>& cells)
    {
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

    // The player enters the start cell under the rules, as the scene lets it when the walk begins.
    game::Player& start(float tileSize = 3.0f, const game::WalkRules& rules = game::WalkRules())
    {
        player = std::make_unique<game::Player>(&camera, &dungeon, tileSize);
        player->rules = rules;
        player->enterStart();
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

    // Reads the events the player told since the last look, as the scene does, and empties its list.
    const PlayerDisplay& shown()
    {
        for (const game::PlayerEvent& event : player->events) {
            switch (event.kind) {
            case game::PlayerEvent::MessageShown:
                display.messages.push_back(event.message);
                break;
            case game::PlayerEvent::HintShown:
                display.hinted.push_back(event.message);
                break;
            case game::PlayerEvent::MessagesDismissed:
                display.messages.clear();
                display.hinted.clear();
                break;
            case game::PlayerEvent::SpellCast:
                display.glitterLit = true;
                display.glitterSpot = event.spot;
                ++display.spellsCast;
                break;
            case game::PlayerEvent::SpellEnded:
                display.glitterLit = false;
                break;
            }
        }
        player->events.clear();
        return display;
    }

    // The bytes of the messages on display, the hints aside: one glyph quad each, once the scene lays them out.
    size_t textBytesOnScreen()
    {
        size_t bytes = 0;
        for (const MessageEntry* message : shown().messages)
            bytes += std::strlen(message->text);
        return bytes;
    }

    Camera camera;
    game::Dungeon dungeon;
    std::unique_ptr<game::Player> player;

private:
    PlayerDisplay display;
};
