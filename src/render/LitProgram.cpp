// The lit scene's program: its uniforms and the per-frame upload of camera and lights.
#include "render/LitProgram.h"

#include "assets/BoundingBox.h"
#include "game/Camera.h"
#include "game/ILight.h"

#include <algorithm>
#include <iterator>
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

namespace {

// The lit shader adds nothing from a light beyond twice its power in metres; its shadow taps lie off the surface by
// a few shadow texels, which the further 5 % and a quarter metre cover.
float reachOf(float power)
{
    return 2.0f * power * 1.05f + 0.25f;
}

} // namespace

void LitProgram::uploadFrame(Camera& camera, const std::vector<game::ILight*>& lights)
{
    lightCount = std::min(lights.size(), maxLights);
    glUniform1i(numLights, static_cast<GLint>(lightCount));
    camera.updateView();
    uploadMatrix(viewMatrix, camera.view);
    uploadMatrix(projectionMatrix, camera.getProjection());

    std::fill(std::begin(positions), std::end(positions), glm::vec4(0.0f));
    glm::vec3 colors[maxLights] = {};
    std::fill(std::begin(powers), std::end(powers), 0.0f);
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

void LitProgram::uploadLightsReaching(const BoundingBox& worldBox) const
{
    if (lightCount == 0)
        return;
    float reaching[maxLights] = {};
    for (size_t i = 0; i < lightCount; ++i)
        reaching[i] = lightReaches(powers[i], glm::vec3(positions[i]), worldBox) ? powers[i] : 0.0f;
    glUniform1fv(lightPower, static_cast<GLsizei>(lightCount), reaching);
}

bool LitProgram::lightReaches(float power, const glm::vec3& light, const BoundingBox& worldBox)
{
    return power > 0.0f && worldBox.meetsSphere(light, reachOf(power));
}
