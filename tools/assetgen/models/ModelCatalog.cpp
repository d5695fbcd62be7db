// Authors every model and stores it in the frame the level's fixed correction expects.
#include "models/ModelCatalog.h"

#include "LevelPlacement.h"
#include "models/LevelModels.h"

#include <glm/matrix.hpp>

namespace {

GeneratedModel stored(const char* fileName, const char* meshName, const char* materialName, MeshBuilder authored,
                      const glm::mat4& correction, size_t triangleBudget)
{
    authored.transform(glm::inverse(correction));
    return GeneratedModel{fileName, meshName, materialName, std::move(authored), triangleBudget};
}

} // namespace

std::vector<GeneratedModel> buildLevelModels()
{
    using namespace levelPlacement;
    const glm::mat4 none(1.0f);
    std::vector<GeneratedModel> models;
    // The tiles' pieces are drawn many times over and stay as plain as their shapes; the props spend their
    // triangles on their outlines and leave the relief to their images.
    models.push_back(stored("dungeon_wall_01.model", "wall", "wall", buildWall(), wallCorrection(), 12));
    models.push_back(stored("floor.model", "floo", "floo", buildFloor(), none, 2));
    models.push_back(stored("ceiling.model", "ceiling", "floo", buildCeiling(), none, 2));
    models.push_back(stored("dungeon_pillar.model", "pillar", "pillar", buildPillar(), pillarCorrection(), 48));
    models.push_back(stored("torch_holder.model", "torch_holder", "torch_holder", buildTorchHolder(),
                            torchHolderCorrection(), 1000));
    models.push_back(stored("torch.model", "torch", "torch", buildTorch(), torchCorrection(), 900));
    models.push_back(stored("iron_portcullis.model", "dungeon_portcullis", "dungeon_portcullis", buildPortcullis(),
                            portcullisCorrection(), 900));
    models.push_back(stored("gold.model", "gold", "gold", buildGold(), goldCorrection(), 6000));
    models.push_back(stored("dragon_statue.model", "dragon", "dragon", buildDragonStatue(), dragonCorrection(), 5000));
    return models;
}
