// Authors every model and stores it in the frame the level's fixed correction expects.
#include "models/ModelCatalog.h"

#include "models/LevelModels.h"
#include "models/LevelPlacement.h"

#include <glm/matrix.hpp>

namespace {

GeneratedModel stored(const char* fileName, const char* meshName, const char* materialName, MeshBuilder authored,
                      const glm::mat4& correction)
{
    authored.transform(glm::inverse(correction));
    return GeneratedModel{fileName, meshName, materialName, std::move(authored)};
}

} // namespace

std::vector<GeneratedModel> buildLevelModels()
{
    using namespace levelPlacement;
    const glm::mat4 none(1.0f);
    std::vector<GeneratedModel> models;
    models.push_back(stored("dungeon_wall_01.model", "wall", "wall", buildWall(), wallCorrection()));
    models.push_back(stored("floor.model", "floo", "floo", buildFloor(), none));
    models.push_back(stored("ceiling.model", "ceiling", "floo", buildCeiling(), none));
    models.push_back(stored("dungeon_pillar.model", "pillar", "pillar", buildPillar(), pillarCorrection()));
    models.push_back(stored("torch_holder.model", "torch_holder", "torch_holder", buildTorchHolder(),
                            torchHolderCorrection()));
    models.push_back(stored("torch.model", "torch", "torch", buildTorch(), torchCorrection()));
    models.push_back(stored("iron_portcullis.model", "dungeon_portcullis", "dungeon_portcullis", buildPortcullis(),
                            portcullisCorrection()));
    models.push_back(stored("gold.model", "gold", "gold", buildGold(), goldCorrection()));
    models.push_back(stored("dragon_statue.model", "dragon", "dragon", buildDragonStatue(), dragonCorrection()));
    return models;
}
