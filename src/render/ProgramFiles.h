// Where one of the renderer's programs comes from, and what the process says before it ends when it cannot be made.
#pragma once

#include "render/ShaderProgram.h"

struct ProgramFiles {
    const char* vertexPath;
    const char* fragmentPath;
    AttributeLayout layout;
    const char* failureMessage;
};
