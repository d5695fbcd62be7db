// The animated flame of a torch.
#include "particles/TorchFlames.h"

#include "base/Random.h"
#include "particles/BillboardQuad.h"
#include "particles/EffectTexture.h"

namespace {

const char flameTextureName[] = "torch_flame";

}

TorchFlames::TorchFlames()
{
    texture = loadEffectTexture("assets/texture/torch_flame.png",
                                ResourceName{sizeof(flameTextureName) - 1, flameTextureName});
    // The animation plays the first row of a 4 x 4 atlas.
    quadMesh = createBillboardQuad(0.25f);
    madeOnGpu = true;
}

TorchFlames::TorchFlames(std::unique_ptr<Mesh> quad, std::unique_ptr<Texture> picture)
    : quadMesh(std::move(quad)), texture(std::move(picture))
{
}

TorchFlames::~TorchFlames()
{
    if (madeOnGpu)
        releaseBillboard(*quadMesh, *texture);
}

void TorchFlames::addFlame(float x, float y, float z)
{
    respawnPoint = glm::vec3(x, y, z);
    const float lifetime = static_cast<float>(randomInt() % 5) / 10.0f;
    flames.push_back(makeFlame(respawnPoint, lifetime));
}

void TorchFlames::update(float dt)
{
    // Only the flames present now are aged; a replacement keeps its full time until the next update.
    size_t index = 0;
    for (size_t pending = flames.size(); pending > 0; --pending) {
        Flame& flame = flames[index];
        flame.remaining -= dt;
        if (!(flame.remaining < 0.0f)) {
            ++index;
            continue;
        }
        flames.erase(flames.begin() + static_cast<std::ptrdiff_t>(index));
        const float lifetime = static_cast<float>(randomInt() % 20) / 25.0f;
        flames.push_back(makeFlame(respawnPoint, lifetime));
    }
}

Flame TorchFlames::makeFlame(glm::vec3 position, float lifetime) const
{
    Flame flame;
    flame.mesh = *quadMesh;
    flame.position = position;
    flame.lifetime = lifetime;
    // Starting just below the lifetime makes a new flame show cell 3, not a fifth cell.
    flame.remaining = static_cast<float>(static_cast<double>(lifetime) - 0.000001);
    return flame;
}
