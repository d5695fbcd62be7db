// The overlay's quad program: its uniforms and the placement of one quad.
#include "render/OverlayProgram.h"

#include "assets/Mesh.h"

void OverlayProgram::load(const ProgramFiles& files)
{
    loadFiles(files);
    modelMatrix = locate("modelMatrix");
    uvMatrix = locate("uvMatrix");
    texture = locate("guiTexture");
    glUniform1i(texture, 0);
}

void OverlayProgram::uploadPlacement(const Mesh& quad, const glm::mat4& placement) const
{
    uploadMatrix(modelMatrix, placement * quad.modelMatrix);
    uploadMatrix(uvMatrix, quad.uvMatrix);
}
