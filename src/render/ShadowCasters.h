// Which meshes each face of the shadow cube map draws, and whether a face already holds what they would draw.
#pragma once

#include "assets/BoundingBox.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Frustum;
struct Mesh;

class ShadowCasters {
public:
    static constexpr int faceCount = 6;

    // Takes this frame's light and meshes. A face's depths follow from the light's place, the meshes and their matrices
    // and the casters it draws, in their order; when the place, a mesh or a matrix changed, every face is drawn again.
    void beginFrame(const glm::vec3& light, const std::vector<Mesh*>& meshes);

    // Chooses the face's casters: the meshes that the light of this power reaches and that meet the face's frustum,
    // since a caster beyond the reach cannot stand between the light and a surface that it lights. True when the face
    // must be drawn: its casters differ from those it holds, or it holds nothing yet.
    bool chooseFace(int face, const Frustum& frustum, float power, const std::vector<BoundingBox>& worldBounds);

    // The casters that chooseFace picked for the face, in the order of the meshes.
    const std::vector<uint32_t>& casters(int face) const { return faces[face].casters; }

    // The cube map's depths are gone (remade, or never drawn): every face is drawn next time.
    void forget();

private:
    struct Face {
        std::vector<uint32_t> casters;
        std::vector<uint32_t> chosen;
        bool drawn = false;
    };
    Face faces[faceCount];
    glm::vec3 lightAt{0.0f};
    // The meshes and their matrices when the faces were drawn; the level's list only grows while it is built.
    std::vector<const Mesh*> drawnMeshes;
    std::vector<glm::mat4> matrices;
};
