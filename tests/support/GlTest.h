// A real SDL window with an OpenGL 3.2 core context for the tests that need GL.
#pragma once

#include "platform/Window.h"

#include <gtest/gtest.h>

class DemoScene;
class PassObserver;

class GlTest : public ::testing::Test {
protected:
    // One window and context per test suite, opened with the program's own Window.
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Each test starts with no GL error pending and the default framebuffer bound.
    void SetUp() override;

    // One frame of the scene as the program's loop steps it; the window's keys are dropped, the test steers.
    static void stepScene(DemoScene& scene, float dt, PassObserver* observer = nullptr);

    // Gives the window a new size, as a user's drag does, and waits until its drawable has it; no scene is told.
    static bool resizeWindow(int width, int height);

    static Window* window;
};
