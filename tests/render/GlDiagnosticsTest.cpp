// GL error and framebuffer reports on a real context.
#include "platform/GlDiagnostics.h"
#include "platform/GlHandle.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <string>
#include <utility>

using GlDiagnostics = GlTest;

// With no error flag set, reportGlError prints nothing at all, not even the line number it was
// given.
TEST_F(GlDiagnostics, NoPendingErrorPrintsNothing)
{
    testing::internal::CaptureStdout();
    reportGlError(12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Mesa keeps one error flag, so the errors are raised one after another; each call reads and prints one.
TEST_F(GlDiagnostics, EachCallPrintsOneError)
{
    glEnable(0xFFFF); // GL_INVALID_ENUM
    testing::internal::CaptureStdout();
    reportGlError(7);
    const std::string first = testing::internal::GetCapturedStdout();
    glLineWidth(-1.0f); // GL_INVALID_VALUE
    testing::internal::CaptureStdout();
    reportGlError(-3);
    reportGlError(4);
    const std::string second = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, "File: tests\\render\\GlDiagnosticsTest.cpp Line: 7 Error: 1280\n");
    EXPECT_EQ(second, "File: tests\\render\\GlDiagnosticsTest.cpp Line: -3 Error: 1281\n");
}

// The compiler hands over the caller's path absolute, or relative to its build folder when a cache rewrote it; the
// line names it from the tree's top folder either way.
TEST_F(GlDiagnostics, TheLineNamesTheCallersFileFromTheTreesTop)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/someone/dungeon/src/render/GameRenderer.cpp", "src\\render\\GameRenderer.cpp"},
        {"../../../src/assets/Mesh.cpp", "src\\assets\\Mesh.cpp"},
        {"/srv/src/checkout/tools/bench/QuadFloor.cpp", "tools\\bench\\QuadFloor.cpp"},
        {"/home/resrc/src/assets/Texture.cpp", "src\\assets\\Texture.cpp"},
        {"Elsewhere.cpp", "Elsewhere.cpp"},
    };
    for (const auto& [given, named] : cases) {
        glEnable(0xFFFF);
        testing::internal::CaptureStdout();
        reportGlError(350, given);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("File: ") + named + " Line: 350 Error: 1280\n");
    }
}

TEST_F(GlDiagnostics, FramebufferWithoutAttachments)
{
    const GlFramebuffer framebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(checkFramebuffer());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Framebuffer Status returned INCOMPLETE MISSING ATTACHMENT\n");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(GlDiagnostics, CompleteFramebufferPrintsNothing)
{
    const GlTexture texture = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GlFramebuffer framebuffer = GlFramebuffer::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.get(), 0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(checkFramebuffer());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
