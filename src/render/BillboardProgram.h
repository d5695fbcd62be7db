// A program of camera-facing billboards: the torch's, for flames and glitter, and the emitters' particles'.
#pragma once

#include "render/RendererProgram.h"

#include <glm/vec3.hpp>

class Camera;
struct Particle;

struct BillboardProgram : RendererProgram {
    // Loads the program into the scene target, finds its uniforms and gives its sampler texture unit 0.
    void load(const ProgramFiles& files);
    // The camera's view-projection and its right and up axes, which turn every billboard towards it.
    void uploadCamera(Camera& camera) const;
    // A billboard of the torch's program, whose size and atlas offset are single numbers.
    void uploadSquare(const glm::vec3& position, float size, float offset) const;
    // A particle of an emitter, with its own size, atlas cell and transparency.
    void uploadParticle(const Particle& particle) const;

    GLint viewProjectionMatrix = -1;
    GLint uvOffset = -1;
    GLint cameraRight = -1;
    GLint cameraUp = -1;
    GLint billboardPosition = -1;
    GLint billboardSize = -1;
    GLint particleTexture = -1;
    // -1 in the torch's program, which has no transparency.
    GLint transparency = -1;
};
