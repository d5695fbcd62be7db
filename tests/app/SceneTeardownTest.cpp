// What a scene leaves on its context when it goes: nothing, however many scenes the context has seen.
#include "app/DemoScene.h"
#include "render/GameRenderer.h"
#include "support/GlTest.h"

#include <GL/glew.h>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace {

// Far beyond the names that a scene's few hundred objects take, even when a driver does not reuse freed names.
constexpr GLuint highestName = 16384;

struct GlObjects {
    int buffers = 0;
    int vertexArrays = 0;
    int textures = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    int programs = 0;
    int shaders = 0;

    bool operator==(const GlObjects& other) const
    {
        return buffers == other.buffers && vertexArrays == other.vertexArrays && textures == other.textures &&
               framebuffers == other.framebuffers && renderbuffers == other.renderbuffers &&
               programs == other.programs && shaders == other.shaders;
    }
};

std::ostream& operator<<(std::ostream& out, const GlObjects& objects)
{
    return out << objects.buffers << " buffers, " << objects.vertexArrays << " vertex arrays, " << objects.textures
               << " textures, " << objects.framebuffers << " framebuffers, " << objects.renderbuffers
               << " renderbuffers, " << objects.programs << " programs, " << objects.shaders << " shaders";
}

// A program still in use when it is deleted, and its shaders, live on until another is used; they are released.
bool programLives(GLuint name)
{
    GLint deleted = GL_FALSE;
    glGetProgramiv(name, GL_DELETE_STATUS, &deleted);
    return deleted == GL_FALSE;
}

bool shaderLives(GLuint name)
{
    GLint deleted = GL_FALSE;
    glGetShaderiv(name, GL_DELETE_STATUS, &deleted);
    return deleted == GL_FALSE;
}

// Every name that names a live object of each kind; a deleted object's name no longer does.
GlObjects liveObjects()
{
    GlObjects objects;
    for (GLuint name = 1; name <= highestName; ++name) {
        objects.buffers += glIsBuffer(name) == GL_TRUE;
        objects.vertexArrays += glIsVertexArray(name) == GL_TRUE;
        objects.textures += glIsTexture(name) == GL_TRUE;
        objects.framebuffers += glIsFramebuffer(name) == GL_TRUE;
        objects.renderbuffers += glIsRenderbuffer(name) == GL_TRUE;
        objects.programs += glIsProgram(name) == GL_TRUE && programLives(name);
        objects.shaders += glIsShader(name) == GL_TRUE && shaderLives(name);
    }
    return objects;
}

} // namespace

using SceneTeardown = GlTest;

// The scene runner, the bench's rerun and the scene tests build scene after scene on one context.
TEST_F(SceneTeardown, SecondSceneOnOneContextLeavesNoGlObjectBehind)
{
    const GlObjects before = liveObjects();
    for (int scene = 1; scene <= 2; ++scene) {
        srand(1);
        {
            DemoScene demo(window);
            stepScene(demo, 1.0f / 60.0f);
            const GlObjects during = liveObjects();
            // The count sees what the scene made: its level, font, HUD, effects and the renderer's own objects.
            EXPECT_GT(during.buffers, before.buffers + 30) << during;
            EXPECT_GT(during.vertexArrays, before.vertexArrays + 15) << during;
            EXPECT_GT(during.textures, before.textures + 30) << during;
            EXPECT_GT(during.framebuffers, before.framebuffers) << during;
            EXPECT_GT(during.programs, before.programs) << during;
        }
        EXPECT_EQ(liveObjects(), before) << "after scene " << scene;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after scene " << scene;
    }
}

// Each new size remakes the scene and bloom targets; the old ones go, and the scene still leaves nothing behind.
TEST_F(SceneTeardown, ResizedSceneKeepsItsObjectCountAndLeavesNoneBehind)
{
    const GlObjects before = liveObjects();
    srand(1);
    {
        DemoScene demo(window);
        stepScene(demo, 1.0f / 60.0f);
        const GlObjects atStart = liveObjects();
        for (const auto& [width, height] : {std::pair{640, 400}, std::pair{1600, 1000}, std::pair{1280, 800}}) {
            ASSERT_TRUE(resizeWindow(width, height));
            // The frame's event drain sees the size change and fits the scene.
            stepScene(demo, 1.0f / 60.0f);
            ASSERT_EQ(demo.getRenderer().getTargetWidth(), width);
            EXPECT_EQ(liveObjects(), atStart) << "at " << width << " x " << height;
        }
    }
    EXPECT_EQ(liveObjects(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
