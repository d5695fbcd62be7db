// The page's shaders on the desktop's driver: each file behind the ES prologue compiles as GLSL ES 3.00.
#include "platform/GlDialect.h"
#include "platform/GlHandle.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <filesystem>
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
    const GlShader shader(glCreateShader(stage));
    const platform::ShaderSource source = platform::shaderSource(text.c_str(), platform::GlDialect::Es);
    glShaderSource(shader.get(), source.count, source.parts, nullptr);
    glCompileShader(shader.get());
    GLint status = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &status);
    char log[4096] = {};
    glGetShaderInfoLog(shader.get(), sizeof(log), nullptr, log);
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
    int files = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("assets/shader")) {
        const std::string name = entry.path().filename().string();
        const std::string text = fileText(entry.path().string());
        ASSERT_FALSE(text.empty()) << name;
        const GLenum stage = entry.path().extension() == ".frag" ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER;
        const Compiled compiled = compileAsEs(stage, text);
        EXPECT_TRUE(compiled.ok) << name << ":\n" << compiled.log;
        ++files;
    }
    // At least the stages of the renderer's nine programs, the two blurs sharing one fragment stage.
    EXPECT_GE(files, 17);
}

// The prologue's #line makes the driver count the file's lines: the fault on the file's third line is reported there.
TEST_F(EsShader, ReportsTheFilesOwnLine)
{
    const char* const faulty = "#version 150\nout vec4 color;\nvoid main() { nonsense; }\n";
    const Compiled compiled = compileAsEs(GL_FRAGMENT_SHADER, faulty);
    ASSERT_FALSE(compiled.ok);
    EXPECT_NE(compiled.log.find("0:3("), std::string::npos) << compiled.log;
}
