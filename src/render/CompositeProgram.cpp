// The composite's program and its uniforms.
#include "render/CompositeProgram.h"

void CompositeProgram::load(const ProgramFiles& files)
{
    loadFiles(files);
    postProductionTexture = locate("postProductionTexture");
    brightPassTexture = locate("brightPassTexture");
    modelMatrix = locate("modelMatrix");
    brightness = locate("brightness");
    // drawComposite later moves this sampler to unit 1 for the scene image, while
    // brightPassTexture stays on unit 0.
    glUniform1i(postProductionTexture, 0);
    glUniform1i(brightPassTexture, 0);
}
