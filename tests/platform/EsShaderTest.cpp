// The page's shaders on the desktop's driver: each file behind the ES prologue compiles as GLSL ES 3.00.
#include "platform/GlDialect.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Compiled {
    bool ok = false;
    std::string log;
};

Compiled compileAsEs(GLenum stage, const std::string& text)
{
    const GLuint shader = glCreateShader(stage);
    const platform::ShaderSource source = platform::shaderSource(text.c_str(), platform::GlDialect::Es);
    glShaderSource(shader, source.count, source.parts, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    char log[4096] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    glDeleteShader(shader);
    return {status == GL_TRUE, log};
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

using EsShader = GlTest;

TEST_F(EsShader, EveryShaderFileCompilesAsGlslEs)
{
    const char* const names[] = {
        "bloomShader.frag", "bloomShader.vert", "blur.frag", "brightPassShader.frag", "brightPassShader.vert",
        "fontShader.frag", "fontShader.vert", "guiShader.frag", "guiShader.vert", "hBlur.vert",
        "multiLight.frag", "multiLight.vert", "particleShader.frag", "particleShader.vert", "shadowMap.frag",
        "shadowMap.vert", "torchParticle.frag", "torchParticle.vert", "vBlur.vert",
    };
    for (const char* name : names) {
        const std::string text = fileText(std::string("assets/shader/") + name);
        ASSERT_FALSE(text.empty()) << name;
        const GLenum stage = std::string(name).find(".frag") != std::string::npos ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER;
        const Compiled compiled = compileAsEs(stage, text);
        EXPECT_TRUE(compiled.ok) << name << ":\n" << compiled.log;
    }
}

// The prologue's #line makes the driver count the file's lines: the fault on the file's third line is reported there.
TEST_F(EsShader, ReportsTheFilesOwnLine)
{
    const Compiled compiled = compileAsEs(GL_FRAGMENT_SHADER, "#version 150\nout vec4 color;\nvoid main() { nonsense; }\n");
    ASSERT_FALSE(compiled.ok);
    EXPECT_NE(compiled.log.find("0:3("), std::string::npos) << compiled.log;
}
