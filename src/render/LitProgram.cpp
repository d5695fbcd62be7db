// The lit scene's program: its uniforms and the per-frame upload of camera and lights.
#include "render/LitProgram.h"

#include "game/Camera.h"
#include "game/ILight.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

void LitProgram::load(const ProgramFiles& files)
{
    loadSceneFiles(files);
    modelMatrix = locate("modelMatrix");
    viewMatrix = locate("viewMatrix");
    projectionMatrix = locate("projectionMatrix");
    lightPosition = locate("lightPosition");
    lightColor = locate("lightColor");
    lightPower = locate("lightPower");
    numLights = locate("numLights");
    colorTexture = locate("colorTexture");
    normalTexture = locate("normalTexture");
    specularTexture = locate("specularTexture");
    shadowMap = locate("shadowMap");
    glUniform1i(colorTexture, 0);
    glUniform1i(normalTexture, 1);
    glUniform1i(specularTexture, 2);
    glUniform1i(shadowMap, 3);
}

void LitProgram::uploadFrame(Camera& camera, const std::vector<game::ILight*>& lights) const
{
    const size_t lightCount = std::min(lights.size(), maxLights);
    glUniform1i(numLights, static_cast<GLint>(lightCount));
    camera.updateView();
    uploadMatrix(viewMatrix, camera.view);
    uploadMatrix(projectionMatrix, camera.getProjection());

    glm::vec4 positions[maxLights] = {};
    glm::vec3 colors[maxLights] = {};
    float powers[maxLights] = {};
    for (size_t i = 0; i < lightCount; ++i) {
        positions[i] = lights[i]->getPosition();
        colors[i] = lights[i]->getColor();
        powers[i] = lights[i]->getPower();
    }
    if (lightCount > 0) {
        const auto count = static_cast<GLsizei>(lightCount);
        glUniform4fv(lightPosition, count, glm::value_ptr(positions[0]));
        glUniform3fv(lightColor, count, glm::value_ptr(colors[0]));
        glUniform1fv(lightPower, count, powers);
    }
}
