// The shadow faces' casters, chosen every frame, and the record of what each face holds.
#include "render/ShadowCasters.h"

#include "assets/Mesh.h"
#include "render/Frustum.h"
#include "render/LitProgram.h"

void ShadowCasters::beginFrame(const glm::vec3& light, const std::vector<Mesh*>& meshes)
{
    bool moved = light != lightAt || matrices.size() != meshes.size();
    // The list only grows while the level is built, so a steady frame resizes nothing.
    drawnMeshes.resize(meshes.size());
    matrices.resize(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (drawnMeshes[i] != meshes[i] || matrices[i] != meshes[i]->modelMatrix) {
            drawnMeshes[i] = meshes[i];
            matrices[i] = meshes[i]->modelMatrix;
            moved = true;
        }
    }
    lightAt = light;
    if (moved)
        forget();
    for (Face& face : faces) {
        face.casters.reserve(meshes.size());
        face.chosen.reserve(meshes.size());
    }
}

bool ShadowCasters::chooseFace(int faceIndex, const Frustum& frustum, float power,
                               const std::vector<BoundingBox>& worldBounds)
{
    Face& face = faces[faceIndex];
    face.chosen.clear();
    for (size_t i = 0; i < worldBounds.size(); ++i) {
        if (LitProgram::lightReaches(power, lightAt, worldBounds[i]) && frustum.meets(worldBounds[i]))
            face.chosen.push_back(static_cast<uint32_t>(i));
    }
    if (face.drawn && face.chosen == face.casters)
        return false;
    face.casters.swap(face.chosen);
    face.drawn = true;
    return true;
}

void ShadowCasters::forget()
{
    for (Face& face : faces)
        face.drawn = false;
}
