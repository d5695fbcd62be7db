// The player's command queue, its timed actions, the spell and the arrival on cells.
#include "game/Player.h"

#include "game/Camera.h"
#include "game/Dungeon.h"
#include "game/MessageList.h"
#include "game/Tile.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace game {

namespace {

const float stepSeconds = 0.4f;
const float turnSeconds = 0.2f;
const int32_t quarterTurn = 90;
const float spellCastSeconds = 3.5f;
// The glitter hangs this far in front of the eye.
const float glitterDistance = 0.8f;
// A cell's messages and the hint, a dismissal and the spell's start and end: room for the events of a frame, so
// that telling allocates nothing once the walk runs.
const size_t eventsOfAFrame = 16;
// Cells are laid out on the tiles' spacing, whatever the length of a step.
const int32_t cellSpacing = static_cast<int32_t>(Tile::spacing);

// The cell index of a world coordinate: rounded half away from zero, then divided truncating toward zero.
int32_t cellIndex(float coordinate)
{
    return static_cast<int32_t>(std::lround(coordinate)) / cellSpacing;
}

}

Player::Player(Camera* eye, Dungeon* level, float cellSize)
    : tileSize(cellSize)
    , camera(eye)
    , dungeon(level)
{
    events.reserve(eventsOfAFrame);
    column = dungeon->startColumn;
    row = dungeon->startRow;
    startPosition = glm::vec3(static_cast<float>(column) * tileSize, startPosition.y, static_cast<float>(row) * tileSize);
    camera->position = startPosition;
    camera->rotation.y = static_cast<float>(dungeon->startFacing);
    camera->viewDirty = true;
}

void Player::enterStart()
{
    if (startEntered)
        return;
    startEntered = true;
    // Walks played under the original rules entered it before their rules were set, as the open walk enters a cell.
    enterTile(findTile(dungeon->firstTile, column, row), rules.messagesOnce() && rules.startUnderRules());
}

int32_t Player::stepAmount() const
{
    return static_cast<int32_t>(tileSize);
}

glm::vec3 Player::moveTarget(uint16_t kind, int32_t amount) const
{
    // The move itself, tried on a copy of the camera.
    Camera probe = *camera;
    const float distance = static_cast<float>(amount);
    probe.move(kind == Step ? distance : 0.0f, kind == Sidestep ? distance : 0.0f);
    return probe.position;
}

void Player::startAction(uint16_t kind, int32_t amount)
{
    actionKind = kind;
    actionAmount = amount;
    moving = true;
    actionElapsed = 0.0f;
    actionFrom = camera->position;
    actionFromYaw = camera->rotation.y;
    // The facing is a whole quarter turn between eased actions, so a step's way has whole components but for the
    // rounding of the sine and cosine; without it the eye would drift off the grid step by step.
    if (kind == Step || kind == Sidestep)
        actionTo = actionFrom + glm::round(moveTarget(kind, amount) - actionFrom);
}

void Player::moveForward()
{
    startMove(Step, -stepAmount());
}

void Player::moveBackward()
{
    startMove(Step, stepAmount());
}

void Player::startMove(uint16_t kind, int32_t amount)
{
    if (moving || blocked)
        return;
    if (rules.solid()) {
        const glm::vec3 target = moveTarget(kind, amount);
        if (!rules.allows(dungeon->firstTile, column, row, cellIndex(target.x), cellIndex(target.z))) {
            ++refusedMoves;
            // The bump is seen as well as heard.
            if (rules.refusalNudges()) {
                nudgeToward = glm::normalize(target - camera->position);
                nudgeElapsed = 0.0f;
            }
            return;
        }
    }
    startAction(kind, amount);
}

void Player::turnLeft()
{
    if (!moving && !blocked)
        startAction(Turn, -quarterTurn);
}

void Player::turnRight()
{
    if (!moving && !blocked)
        startAction(Turn, quarterTurn);
}

void Player::strafeLeft()
{
    startMove(Sidestep, stepAmount());
}

void Player::strafeRight()
{
    startMove(Sidestep, -stepAmount());
}

void Player::wait()
{
    startAction(Wait, stepAmount());
}

void Player::dismissMessage()
{
    events.push_back(PlayerEvent{PlayerEvent::MessagesDismissed});
    blocked = false;
}

void Player::castSpell()
{
    // Under the original rules the cast held the player like a message, and lifted whatever block there was when it
    // ended.
    if (!rules.castLeavesBlock())
        blocked = true;
    events.push_back(
        PlayerEvent{PlayerEvent::SpellCast, nullptr, camera->position - glitterDistance * camera->backVector()});
    casting = true;
    castElapsed = 0.0f;
    castDuration = spellCastSeconds;
}

void Player::endSpellLight()
{
    lightClock = spellLightSeconds;
}

void Player::queueCommand(int32_t code)
{
    commandQueue.push_back(code);
}

void Player::processQueue()
{
    if (moving || commandQueue.empty())
        return;

    const int32_t code = commandQueue.front();
    // While blocked the front command waits for the block to lift; a dismissal gets through, and so does a wait,
    // which moves nothing: a route reads a message for as long as its waits say, then dismisses it.
    const bool passesTheBlock =
        code == level::Command::Dismiss || (code == level::Command::Wait && rules.blockedWaitPasses());
    if (!blocked || passesTheBlock)
        commandQueue.erase(commandQueue.begin());

    runCommand(code);
}

void Player::keyCommand(level::Command code)
{
    if (rules.keysWait() && moving && !blocked) {
        if (commandQueue.size() < keyQueueBound)
            queueCommand(code);
        return;
    }
    runCommand(code);
}

void Player::runCommand(int32_t code)
{
    switch (code) {
    case level::Command::Forward:
        moveForward();
        break;
    case level::Command::Back:
        moveBackward();
        break;
    case level::Command::TurnLeft:
        turnLeft();
        break;
    case level::Command::TurnRight:
        turnRight();
        break;
    case level::Command::Left:
        strafeLeft();
        break;
    case level::Command::Right:
        strafeRight();
        break;
    case level::Command::Dismiss:
        dismissMessage();
        break;
    case level::Command::Cast:
        if (!blocked)
            castSpell();
        break;
    case level::Command::EndLight:
        if (!blocked)
            endSpellLight();
        break;
    case level::Command::Wait:
        wait();
        break;
    default:
        break;
    }
}

void Player::update(float dt)
{
    lightClock += dt;
    advanceNudge(dt);

    if (casting) {
        castElapsed += dt;
        if (castElapsed >= castDuration) {
            if (!rules.castLeavesBlock())
                blocked = false;
            events.push_back(PlayerEvent{PlayerEvent::SpellEnded});
            // The spell light is lit now and shines until the clock reaches a minute.
            lightClock = 0.0f;
            casting = false;
        }
    }

    if (!moving)
        return;
    const bool finished = rules.eased() ? advanceEased(dt) : advanceLinear(dt);
    if (finished && (actionKind == Step || actionKind == Sidestep)) {
        column = cellIndex(camera->position.x);
        row = cellIndex(camera->position.z);
        enterTile(findTile(dungeon->firstTile, column, row), rules.messagesOnce());
    }
}

void Player::advanceNudge(float dt)
{
    if (nudgeElapsed >= nudgeSeconds)
        return;
    nudgeElapsed = std::min(nudgeSeconds, nudgeElapsed + dt);
    // Half a sine wave: out and back, at rest at both ends, and exactly home when it is over.
    const float reach = std::sin(glm::pi<float>() * nudgeElapsed / nudgeSeconds) * nudgeDepth;
    camera->viewOffset = nudgeElapsed < nudgeSeconds ? nudgeToward * reach : glm::vec3(0.0f);
    camera->viewDirty = true;
}

bool Player::advanceLinear(float dt)
{
    const float amount = static_cast<float>(actionAmount);
    float step = dt / (actionKind == Turn ? turnSeconds : stepSeconds) * amount;
    bool finished = false;
    // The last frame of an action applies just the remainder, so it ends exactly on its amount.
    if ((step > 0.0f && actionProgress + step > amount) || (step < 0.0f && actionProgress + step < amount)) {
        step = amount - actionProgress;
        moving = false;
        actionProgress = 0.0f;
        finished = true;
    } else {
        actionProgress += step;
    }

    switch (actionKind) {
    case Step:
        camera->move(step, 0.0f);
        break;
    case Sidestep:
        camera->move(0.0f, step);
        break;
    case Turn:
        camera->rotation.y += step;
        camera->viewDirty = true;
        break;
    default:
        break;
    }
    return finished;
}

bool Player::advanceEased(float dt)
{
    // The eye's place follows from the time spent in the action alone, so uneven frames end on the same tile.
    actionElapsed += dt;
    const float duration = actionKind == Turn ? turnSeconds : stepSeconds;
    const bool finished = actionElapsed >= duration;
    const float done = finished ? 1.0f : easedFraction(actionElapsed / duration);
    switch (actionKind) {
    case Step:
    case Sidestep:
        camera->position = finished ? actionTo : actionFrom + (actionTo - actionFrom) * done;
        camera->viewDirty = true;
        break;
    case Turn:
        camera->rotation.y = actionFromYaw + static_cast<float>(actionAmount) * done;
        camera->viewDirty = true;
        break;
    default:
        break;
    }
    if (finished)
        moving = false;
    return finished;
}

float Player::easedFraction(float timeFraction)
{
    const float t = std::min(1.0f, std::max(0.0f, timeFraction));
    return t * t * (3.0f - 2.0f * t);
}

void Player::enterTile(Tile* tile, bool once)
{
    if (!tile)
        return;
    if (once && std::find(readTiles.begin(), readTiles.end(), tile) != readTiles.end())
        return;
    const MessageEntry* last = nullptr;
    for (MessageList* list : tile->messageLists) {
        for (const MessageEntry& entry : list->messages) {
            events.push_back(PlayerEvent{PlayerEvent::MessageShown, &entry});
            blocked = true;
            last = &entry;
        }
    }
    // A key pressed before the message was read would act long after, when it is dismissed.
    if (last != nullptr && rules.messageDropsWaitingKeys())
        commandQueue.clear();
    if (last == nullptr || !once)
        return;
    readTiles.push_back(tile);
    events.push_back(PlayerEvent{PlayerEvent::HintShown, last});
}

}
