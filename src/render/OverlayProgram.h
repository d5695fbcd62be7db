// The overlay's program: flat textured quads placed by a model and a texture-coordinate matrix, text and controls.
#pragma once

#include "render/RendererProgram.h"

struct Mesh;

struct OverlayProgram : RendererProgram {
    // Loads the program, finds its uniforms and gives its sampler texture unit 0.
    void load(const ProgramFiles& files);
    // Where the quad stands on screen, taken there by the placement, and which part of its texture it shows.
    void uploadPlacement(const Mesh& quad, const glm::mat4& placement) const;

    GLint modelMatrix = -1;
    GLint uvMatrix = -1;
    GLint texture = -1;
};
