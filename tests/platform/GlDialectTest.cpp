// The shader text each GL dialect is handed: the desktop's file as it is, the page's behind the ES prologue.
#include "platform/GlDialect.h"

#include <gtest/gtest.h>

using platform::GlDialect;
using platform::ShaderSource;
using platform::shaderSource;

TEST(ShaderSource, DesktopTakesTheFileItself)
{
    const char* const text = "#version 150\nvoid main() {}\n";
    const ShaderSource source = shaderSource(text, GlDialect::Desktop);
    ASSERT_EQ(source.count, 1);
    EXPECT_EQ(source.parts[0], text);
}

// Every float, int and sampler type the shaders use needs a precision in GLSL ES 3.00, and the first line of the file
// after the prologue is reported as the file's second line, the one after its version line.
TEST(ShaderSource, EsPrologueGivesVersionPrecisionsAndLine)
{
    const ShaderSource source = shaderSource("#version 150\n", GlDialect::Es);
    ASSERT_EQ(source.count, 2);
    EXPECT_STREQ(source.parts[0], "#version 300 es\n"
                                  "precision highp float;\n"
                                  "precision highp int;\n"
                                  "precision highp sampler2D;\n"
                                  "precision highp samplerCube;\n"
                                  "precision highp samplerCubeShadow;\n"
                                  "#line 2\n");
}

TEST(ShaderSource, EsReplacesOnlyALeadingCompleteVersionLine)
{
    struct Case {
        const char* text;
        // Where the body that follows the prologue starts in the text.
        size_t bodyStart;
    };
    const Case cases[] = {
        {"#version 150\nuniform float a;\n", 13},
        {"#version 150 core\r\nin vec4 p;\n", 19},
        // Only the first line goes, even when a second version line follows.
        {"#version 150\n#version 150\n", 13},
        {"#version 150\n", 13},
        // Without a version line, or with one that does not end, the whole file follows the prologue.
        {"uniform float a;\n#version 150\n", 0},
        {"#version 150", 0},
        {" #version 150\nin vec4 p;\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const ShaderSource source = shaderSource(c.text, GlDialect::Es);
        ASSERT_EQ(source.count, 2) << c.text;
        EXPECT_EQ(source.parts[1], c.text + c.bodyStart) << c.text;
    }
}

// The desktop build, which runs these tests, draws on OpenGL 3.2 core and hands its shaders over as written.
TEST(GlDialect, DesktopBuildChoosesDesktopGl)
{
    EXPECT_EQ(platform::glDialect, GlDialect::Desktop);
    EXPECT_EQ(platform::depth24Type, static_cast<GLenum>(GL_FLOAT));
    EXPECT_EQ(shaderSource("#version 150\n").count, 1);
}
