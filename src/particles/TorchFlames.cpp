// The animated flame of a torch.
#include "particles/TorchFlames.h"

#include "base/Random.h"
#include "particles/AgeAndReplace.h"

namespace {

const char flameTextureName[] = "torch_flame";

}

// The animation plays the first row of a 4 x 4 atlas.
TorchFlames::TorchFlames()
    : TorchFlames(loadBillboardPicture("assets/texture/torch_flame.png",
                                       ResourceName{sizeof(flameTextureName) - 1, flameTextureName}, 0.25f))
{
}

TorchFlames::TorchFlames(BillboardPicture shown) : picture(std::move(shown)) {}

void TorchFlames::addFlame(float x, float y, float z)
{
    respawnPoint = glm::vec3(x, y, z);
    const float lifetime = static_cast<float>(randomInt() % 5) / 10.0f;
    flames.push_back(makeFlame(respawnPoint, lifetime));
}

void TorchFlames::update(float dt)
{
    // A flame whose time has run out to exactly zero still shows its last cell for one update.
    ageAndReplace(
        flames, Expiry::BelowZero,
        [dt](Flame& flame) {
            flame.remaining -= dt;
            return flame.remaining;
        },
        [this] {
            const float lifetime = static_cast<float>(randomInt() % 20) / 25.0f;
            return makeFlame(respawnPoint, lifetime);
        });
}

Flame TorchFlames::makeFlame(glm::vec3 position, float lifetime)
{
    Flame flame;
    flame.position = position;
    flame.lifetime = lifetime;
    // Starting just below the lifetime makes a new flame show cell 3, not a fifth cell.
    flame.remaining = static_cast<float>(static_cast<double>(lifetime) - 0.000001);
    return flame;
}
