// Loading and using one of the renderer's programs.
#include "render/RendererProgram.h"

#include "base/SdlFatal.h"
#include "platform/GlDialect.h"

#include <filesystem>
#include <glm/gtc/type_ptr.hpp>
#include <system_error>

namespace {

// The shaders are the first files read, so a program started outside its run tree fails on them; it says where to go.
const char* whereToRun()
{
    std::error_code error;
    if (std::filesystem::is_directory("assets", error))
        return nullptr;
    return "There is no assets/ folder here: run the program from the folder that holds it, its run tree "
           "(" DUNGEON_RUN_TREE ").";
}

void bindSceneOutputs(const ShaderProgram& program, const char* failureMessage)
{
    // The page's GLSL ES places both outputs by their layout qualifiers; there is nothing to bind.
    if (!platform::bindsOutputsByName)
        return;
    // Without explicit locations the linker may put the two outputs either way round; a GL 3.2 core driver takes
    // the binding by name, which counts from the next link on.
    platform::bindFragDataLocation(program.programId(), 0, "sceneColor");
    platform::bindFragDataLocation(program.programId(), 1, "brightColor");
    glLinkProgram(program.programId());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.programId(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        sdlFatal(failureMessage);
}

} // namespace

void RendererProgram::loadFiles(const ProgramFiles& files)
{
    if (!program.load(files.vertexPath, files.fragmentPath, files.layout))
        sdlFatal(files.failureMessage, whereToRun());
    use();
}

void RendererProgram::loadSceneFiles(const ProgramFiles& files)
{
    loadFiles(files);
    bindSceneOutputs(program, files.failureMessage);
}

void RendererProgram::use() const
{
    glUseProgram(program.programId());
}

GLint RendererProgram::locate(const char* name) const
{
    return program.uniformLocation(name);
}

void RendererProgram::uploadMatrix(GLint location, const glm::mat4& matrix)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(matrix));
}
