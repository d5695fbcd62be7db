// Compiling and linking one GLSL program from two source files.
#include "render/ShaderProgram.h"

#include "assets/AssetFile.h"
#include "platform/GlDialect.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Past this a source is refused unread, with its file and this bound in the refusal; the longest today is 4 KiB.
constexpr uint64_t largestShaderFileBytes = 256 * 1024;

struct AttributeBinding {
    GLuint location;
    const char* name;
};

constexpr AttributeBinding modelBindings[] = {
    {0, "position"}, {1, "normal"}, {2, "tangent"}, {3, "binormal"}, {4, "color"}, {5, "uv1"},
    {6, "uv2"}, {7, "uv3"}, {8, "uv4"}, {9, "boneIndex"}, {10, "boneWeight"},
};
constexpr AttributeBinding positionUvBindings[] = {{0, "position"}, {1, "uv"}};
constexpr AttributeBinding positionColorUvBindings[] = {{0, "position"}, {1, "color"}, {2, "uv"}};

template <size_t N>
void bindAll(GLuint program, const AttributeBinding (&bindings)[N])
{
    for (const AttributeBinding& binding : bindings)
        glBindAttribLocation(program, binding.location, binding.name);
}

void bindAttributes(GLuint program, AttributeLayout layout)
{
    switch (layout) {
    case AttributeLayout::Model: bindAll(program, modelBindings); break;
    case AttributeLayout::PositionUv: bindAll(program, positionUvBindings); break;
    case AttributeLayout::PositionColorUv: bindAll(program, positionColorUvBindings); break;
    default: break;
    }
}

// The dialect decides whether the file goes to the compiler as it is or behind the ES prologue.
void setSource(GLuint shader, const char* source)
{
    const platform::ShaderSource pieces = platform::shaderSource(source);
    glShaderSource(shader, pieces.count, pieces.parts, nullptr);
}

// Desktop GL leaves an output without a binding to the linker, so the single-output shaders' one is bound to the
// first draw buffer; GLSL ES puts a lone output at location 0 and has no binding by name. The scene programs' two
// outputs have other names and are bound by their own programs.
void bindSingleOutput(GLuint program)
{
    if (platform::bindsOutputsByName)
        platform::bindFragDataLocation(program, 0, "fragColor");
}

// A compiler's or linker's whole log, printed as it is.
template <typename GetLength, typename GetLog>
void printLog(GLuint object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
    printf("%s", log.c_str());
    fflush(stdout);
}

// Reads the whole file and compiles it into the shader; prints why when it cannot.
bool compileFile(GLuint shader, const char* path)
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readAssetFile(path, largestShaderFileBytes, bytes, problem)) {
        if (errno != 0)
            printf("File '%s' nbot found", path);
        else
            printf("File '%s' %s", path, problem.c_str());
        fflush(stdout);
        return false;
    }
    bytes.push_back('\0');
    setSource(shader, reinterpret_cast<const char*>(bytes.data()));
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    printLog(shader, glGetShaderiv, glGetShaderInfoLog);
    return false;
}

} // namespace

bool ShaderProgram::load(const char* vertexPath, const char* fragmentPath, AttributeLayout layout)
{
    if (program.get() != 0)
        return false;
    // Made aside and kept only when linked: a failed attempt's objects go when this returns.
    GlProgram made(glCreateProgram());
    GlShader shaders[] = {GlShader(glCreateShader(GL_VERTEX_SHADER)), GlShader(glCreateShader(GL_FRAGMENT_SHADER))};
    const char* paths[] = {vertexPath, fragmentPath};
    for (int i = 0; i < 2; ++i) {
        if (!compileFile(shaders[i].get(), paths[i]))
            return false;
        glAttachShader(made.get(), shaders[i].get());
    }
    bindAttributes(made.get(), layout);
    bindSingleOutput(made.get());
    glLinkProgram(made.get());
    GLint status = GL_FALSE;
    glGetProgramiv(made.get(), GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        printLog(made.get(), glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    program = std::move(made);
    vertexShader = std::move(shaders[0]);
    fragmentShader = std::move(shaders[1]);
    return true;
}

GLint ShaderProgram::uniformLocation(const char* name) const
{
    return glGetUniformLocation(program.get(), name);
}
