// The player: walks the camera through the dungeon in whole grid steps, one command at a time, and tells the scene of the messages of the cells it reaches and of its spell.
#pragma once

#include "game/PlayerEvent.h"
#include "game/WalkRules.h"
#include "level/Command.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

class Camera;

namespace game {

class Dungeon;
class Tile;

class Player {
public:
    // How long the spell light lasts once cast, in seconds of lightClock.
    static constexpr float spellLightSeconds = 60.0f;
    // A refused step nudges the view this far towards what stopped it and back, in this time; the eye stays put.
    static constexpr float nudgeDepth = 0.12f;
    static constexpr float nudgeSeconds = 0.15f;

    // The kinds of timed action, the values of actionKind.
    enum ActionKind : uint16_t {
        Step = 0,
        Sidestep = 1,
        Turn = 2,
        Wait = 3,
    };

    // Places the camera at the start; the start cell is entered when the walk begins.
    Player(Camera* camera, Dungeon* dungeon, float tileSize);

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Movements start only while the player is idle and not blocked, and only where the rules let them pass.
    void moveForward();
    void moveBackward();
    void turnLeft();
    void turnRight();
    void strafeLeft();
    void strafeRight();
    // Starts a wait whether blocked or not.
    void wait();
    // Enters the start cell under the rules the walk is played by, once, so that its messages are told at once: the
    // scene calls it when the walk begins, after a replay has put back the rules of its recording.
    void enterStart();
    // Takes every message off display and lifts the block.
    void dismissMessage();
    void castSpell();
    void endSpellLight();

    // A movement or the spell's cast asked for by a key. Where the rules let keys wait, one asked for during a
    // movement is queued, up to keyQueueBound of them, and runs when the movement before it ends; otherwise it runs as
    // the queue runs it.
    void keyCommand(level::Command code);
    static constexpr size_t keyQueueBound = 2;

    // The codes are level::Command's; one that names no command does nothing in its turn.
    void queueCommand(int32_t code);
    // Runs at most one queued command, and only while no action is in progress.
    void processQueue();
    // Advances the spell and the current action by dt seconds.
    void update(float dt);
    // How far an eased step or turn has come, 0 to 1, when this fraction of its time has passed: it sets off and
    // comes to rest without a jolt.
    static float easedFraction(float timeFraction);

    glm::vec3 startPosition = glm::vec3(0.0f, 1.2f, 0.0f);
    int32_t column = 0;
    int32_t row = 0;
    bool blocked = false;
    bool moving = false;
    uint16_t actionKind = Step;
    int32_t actionAmount = 0;
    float actionProgress = 0.0f;
    // An eased action's seconds so far, and where and how the eye stood when it began and will stand when it ends.
    float actionElapsed = 0.0f;
    glm::vec3 actionFrom = glm::vec3(0.0f);
    glm::vec3 actionTo = glm::vec3(0.0f);
    float actionFromYaw = 0.0f;
    float tileSize;
    bool casting = false;
    float castDuration = 0.0f;
    float castElapsed = 0.0f;
    float lightClock = spellLightSeconds;
    std::vector<int32_t> commandQueue;
    Camera* camera;
    Dungeon* dungeon;
    // What the player did since the scene last read it, in the order it happened; the scene shows and empties it.
    std::vector<PlayerEvent> events;
    // The route's open walk unless the scene says otherwise.
    WalkRules rules;
    // Grows by one for every step or sidestep the rules refused, so that a bump can be heard for each.
    uint32_t refusedMoves = 0;
    // The nudge of the last refused step: its seconds so far, and the way it leans, a unit vector.
    float nudgeElapsed = nudgeSeconds;
    glm::vec3 nudgeToward = glm::vec3(0.0f);
    // The tiles whose messages have shown in this walk; where the rules show messages once, they stay quiet after.
    std::vector<const Tile*> readTiles;

private:
    // Runs the operation of a command code as the queue dispatches it.
    void runCommand(int32_t code);
    void startAction(uint16_t kind, int32_t amount);
    // Starts a step or sidestep of the amount, unless the rules refuse the cell it leads to.
    void startMove(uint16_t kind, int32_t amount);
    // Shows every message of the cell; a cell without messages leaves the block as it is. Where messages show once,
    // a cell read before shows nothing, and the hint goes under the last message.
    void enterTile(Tile* tile, bool once);
    // The whole-number size of one step, as the actions store their amounts.
    int32_t stepAmount() const;
    // Where a step or sidestep of the amount takes the eye.
    glm::vec3 moveTarget(uint16_t kind, int32_t amount) const;
    // Leans the view dt further through the nudge, out and back.
    void advanceNudge(float dt);
    // Carry the eye dt further through the action, at an even pace or eased; true when the action ended in it.
    bool advanceLinear(float dt);
    bool advanceEased(float dt);

    bool startEntered = false;
};

}
