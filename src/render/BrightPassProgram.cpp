// The bright step's program and its one sampler.
#include "render/BrightPassProgram.h"

void BrightPassProgram::load(const ProgramFiles& files)
{
    loadFiles(files);
    brightPassTexture = locate("brightPassTexture");
    glUniform1i(brightPassTexture, 0);
}
