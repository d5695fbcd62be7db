// What every program of the renderer keeps: its linked program, made from its files once and gone with it.
#pragma once

#include "render/ProgramFiles.h"
#include "render/ShaderProgram.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

struct RendererProgram {
    // Loads and links the files and makes the program current; a failure ends the process with the files' message.
    void loadFiles(const ProgramFiles& files);
    // As loadFiles, then the scene target's two colour outputs bound, for programs that draw into it.
    void loadSceneFiles(const ProgramFiles& files);
    void use() const;
    // -1 for a name that the linked program does not use.
    GLint locate(const char* name) const;
    // One matrix, untransposed, to the location of the current program.
    static void uploadMatrix(GLint location, const glm::mat4& matrix);

    // Holds no program until loaded.
    ShaderProgram program;
};
