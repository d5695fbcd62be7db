// The real level built once for a suite of GL tests, on a renderer that needs no GL set-up for it.
#pragma once

#include "game/Dungeon.h"
#include "render/GameRenderer.h"
#include "support/BuiltInLevel.h"
#include "support/GlTest.h"

class BuiltLevel : public GlTest {
protected:
    static void SetUpTestSuite()
    {
        GlTest::SetUpTestSuite();
        renderer = new GameRenderer();
        dungeon = new game::Dungeon();
        dungeon->build(builtInLevel(), renderer->materialList(), renderer->meshList());
    }

    static void TearDownTestSuite()
    {
        delete dungeon;
        dungeon = nullptr;
        delete renderer;
        renderer = nullptr;
        GlTest::TearDownTestSuite();
    }

    static inline GameRenderer* renderer = nullptr;
    static inline game::Dungeon* dungeon = nullptr;
};
