// Geometric checks on built meshes: closed solids, outward normals, tangent frames that agree with the uv.
#pragma once

#include "models/MeshBuilder.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

struct Bounds {
    glm::vec3 min;
    glm::vec3 max;
};

// The mesh's vertices put through a placement matrix (directions by its rotation part).
MeshBuilder placed(const MeshBuilder& mesh, const glm::mat4& matrix);

Bounds boundsOf(const MeshBuilder& mesh);

// Every edge between two positions is walked once in each direction: the triangles close a solid.
bool isClosed(const MeshBuilder& mesh);

// The enclosed volume of each connected piece (pieces joined by shared positions); positive when it faces out.
std::vector<double> pieceVolumes(const MeshBuilder& mesh);

// Empty when every vertex has unit normal, tangent and binormal (w 0) forming a right-handed frame, position
// w 1, white colour and uv1 within 0..1; otherwise a description of the first fault.
std::string vertexFault(const MeshBuilder& mesh);

// Empty when every triangle's winding agrees with its vertex normals; otherwise the first fault.
std::string windingFault(const MeshBuilder& mesh);

// Empty when on every triangle the tangent runs with increasing u and the binormal towards decreasing v.
std::string uvFrameFault(const MeshBuilder& mesh);
