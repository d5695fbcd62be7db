// One indexed triangle list on the GPU as a plain value: copies share the GL objects and own nothing.
#pragma once

#include "assets/BoundingBox.h"

#include <GL/glew.h>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

struct Material;
struct ModelData;
struct QuadVertex;
struct Texture;

struct Mesh {
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    Texture* material = nullptr;
    GLuint vertexBuffer = 0;
    GLuint vertexArray = 0;
    GLuint indexBuffer = 0;
    glm::mat4 modelMatrix = glm::mat4(1.0f);
    glm::mat4 uvMatrix = glm::mat4(1.0f);
    // Around the vertices before the model matrix; quads leave it unknown.
    BoundingBox bounds;
};

// A quad of four vertices and six 32-bit indices.
std::unique_ptr<Mesh> createQuadMesh(const QuadVertex* vertices, const uint32_t* indices);

// The first mesh record of the model, with the last material of the list whose name matches its slot 0.
// Returns null when the model holds no mesh record.
std::unique_ptr<Mesh> createModelMesh(const std::vector<Material*>& materials, const ModelData& model);

// Deletes the GL objects that createQuadMesh or createModelMesh made for this mesh and zeroes its handles; only
// whoever made the mesh calls it, for its copies go on naming the deleted objects. A mesh without them is left alone.
void releaseMesh(Mesh& mesh);
