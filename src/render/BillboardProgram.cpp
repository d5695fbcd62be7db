// The billboard programs' uniforms and the uploads that place one billboard.
#include "render/BillboardProgram.h"

#include "game/Camera.h"
#include "particles/Particle.h"

#include <glm/gtc/type_ptr.hpp>

void BillboardProgram::load(const ProgramFiles& files)
{
    loadSceneFiles(files);
    viewProjectionMatrix = locate("viewProjectionMatrix");
    uvOffset = locate("uvOffset");
    cameraRight = locate("cameraRight_worldspace");
    cameraUp = locate("cameraUp_worldspace");
    billboardPosition = locate("billboardPosition");
    billboardSize = locate("billboardSize");
    particleTexture = locate("particleTexture");
    transparency = locate("transparency");
    // glUniform1i writes to the program in use, so this one must be current here.
    glUniform1i(particleTexture, 0);
}

void BillboardProgram::uploadCamera(Camera& camera) const
{
    // Updating comes before the view is read, so the matrix and both axes below describe the same
    // view.
    camera.updateView();
    const glm::mat4& v = camera.view;
    uploadMatrix(viewProjectionMatrix, camera.getProjection() * v);
    // glm indexes the column first, so this reads row 0 of the view's rotation, the camera's right
    // in world space: (1, 0, 0) for an identity view.
    glUniform3f(cameraRight, v[0][0], v[1][0], v[2][0]);
    glUniform3f(cameraUp, v[0][1], v[1][1], v[2][1]);
}

void BillboardProgram::uploadSquare(const glm::vec3& position, float size, float offset) const
{
    glUniform3fv(billboardPosition, 1, glm::value_ptr(position));
    glUniform1f(billboardSize, size);
    glUniform1f(uvOffset, offset);
}

void BillboardProgram::uploadParticle(const Particle& particle) const
{
    // Size and offset go up as pairs here but as single floats in uploadSquare; GL refuses a call
    // whose component count differs from the uniform's.
    glUniform3fv(billboardPosition, 1, glm::value_ptr(particle.position));
    glUniform2f(billboardSize, particle.size.x, particle.size.y);
    glUniform2f(uvOffset, particle.uvOffset.x, particle.uvOffset.y);
    glUniform1f(transparency, particle.transparency);
}
