// A blur's program and its uniforms.
#include "render/BlurProgram.h"

void BlurProgram::load(const ProgramFiles& files)
{
    loadFiles(files);
    modelMatrix = locate("modelMatrix");
    blurTexture = locate("blurTexture");
    glUniform1i(blurTexture, 0);
}
