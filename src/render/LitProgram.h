// The lit scene's program: up to four point lights on normal- and specular-mapped materials, with light 0's shadow.
#pragma once

#include "render/RendererProgram.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

class Camera;
struct BoundingBox;

namespace game {
class ILight;
}

struct LitProgram : RendererProgram {
    // The lit shader's light arrays hold four lights; further lights of the list are left out.
    static constexpr size_t maxLights = 4;

    // Loads the program, finds its uniforms and gives its four samplers their texture units 0 to 3.
    void load(const ProgramFiles& files);
    // The lights of the frame and the camera's view and projection, for every mesh drawn after them.
    void uploadFrame(Camera& camera, const std::vector<game::ILight*>& lights);
    // The frame's powers with each light whose reach misses the box switched off, so that the shader skips it.
    void uploadLightsReaching(const BoundingBox& worldBox) const;

    // Whether a light of this power at this place can light, or shadow, anything in the box.
    static bool lightReaches(float power, const glm::vec3& light, const BoundingBox& worldBox);

    GLint modelMatrix = -1;
    GLint viewMatrix = -1;
    GLint projectionMatrix = -1;
    GLint lightPosition = -1;
    GLint lightColor = -1;
    GLint lightPower = -1;
    GLint numLights = -1;
    GLint colorTexture = -1;
    GLint normalTexture = -1;
    GLint specularTexture = -1;
    GLint shadowMap = -1;

    // What uploadFrame took from the lights, kept for the draws of the frame.
    size_t lightCount = 0;
    glm::vec4 positions[maxLights] = {};
    float powers[maxLights] = {};
};
