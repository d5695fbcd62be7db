// The material that a model's mesh is drawn with.
#include "assets/Mesh.h"

#include "assets/Material.h"
#include "assets/ModelData.h"

Texture* findModelMaterial(const std::vector<Material*>& materials, const ModelData& model)
{
    if (model.meshes.empty() || model.meshes.front().slots.empty())
        return nullptr;
    const ResourceName& name = model.meshes.front().slots.front().name;
    // The last of the name, as a later definition overrides an earlier one.
    Texture* found = nullptr;
    for (Material* material : materials) {
        if (material != nullptr && material->name.equals(name))
            found = material;
    }
    return found;
}
