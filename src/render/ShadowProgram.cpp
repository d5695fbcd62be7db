// The shadow pass's program and its one uniform.
#include "render/ShadowProgram.h"

void ShadowProgram::load(const ProgramFiles& files)
{
    loadFiles(files);
    depthMvp = locate("depthMVP");
}
