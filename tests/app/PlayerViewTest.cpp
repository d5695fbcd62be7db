// What the player tells, shown: messages and the dismissal hint laid out on the font, the glitter placed and put out.
#include "app/PlayerView.h"

#include "assets/Mesh.h"
#include "base/Random.h"
#include "gui/BitmapFont.h"
#include "particles/GlitterEffect.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using game::PlayerEvent;

// The program's font without its quads, laying out into a list of its own, and a glitter that simulates off the GPU.
class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override { font.loadDescription(); }

    std::vector<Mesh*> overlay;
    BitmapFont font{&overlay};
    GlitterEffect glitter{BillboardPicture{}};
    PlayerView view{font, glitter};
};

TEST_F(PlayerViewTest, MessagesLayOutWhereTheySayAndTheHintGoesUnderTheLastLine)
{
    const MessageEntry first{"Eins", 320, 600};
    const MessageEntry last{"Zwei\nZeilen", 400, 640};
    std::vector<PlayerEvent> events = {
        {PlayerEvent::MessageShown, &first}, {PlayerEvent::MessageShown, &last}, {PlayerEvent::HintShown, &last}};
    view.show(events);
    EXPECT_TRUE(events.empty());

    const size_t messageBytes = std::strlen(first.text) + std::strlen(last.text);
    const size_t hintBytes = std::strlen(PlayerView::dismissHint);
    ASSERT_EQ(overlay.size(), messageBytes + hintBytes);
    // The message's two lines push the hint two line heights below its top.
    std::vector<Mesh> expected(hintBytes);
    font.placeText(PlayerView::dismissHint, hintBytes, last.x, last.y + 2 * BitmapFont::lineHeight, expected.data());
    for (size_t i = 0; i < hintBytes; ++i)
        EXPECT_EQ(overlay[messageBytes + i]->modelMatrix, expected[i].modelMatrix) << "byte " << i;

    std::vector<PlayerEvent> dismissal = {{PlayerEvent::MessagesDismissed}};
    view.show(dismissal);
    EXPECT_TRUE(overlay.empty());
}

TEST_F(PlayerViewTest, EachCastRestartsTheGlitterInItsOrderAndTheEndPutsItOut)
{
    const glm::vec3 first(1.0f, 1.2f, 0.8f);
    const glm::vec3 second(-0.8f, 1.2f, 3.0f);
    // The same draws as the two placements made one after the other.
    srand(5);
    GlitterEffect reference{BillboardPicture{}};
    reference.placeAt(first.x, first.y, first.z);
    reference.placeAt(second.x, second.y, second.z);
    const int nextDraw = randomInt();

    srand(5);
    std::vector<PlayerEvent> casts = {{PlayerEvent::SpellCast, nullptr, first}, {PlayerEvent::SpellCast, nullptr, second}};
    view.show(casts);
    EXPECT_TRUE(glitter.active);
    EXPECT_EQ(glitter.point, second);
    ASSERT_EQ(glitter.particles.size(), 1u);
    EXPECT_EQ(glitter.particles[0].position, reference.particles[0].position);
    EXPECT_EQ(randomInt(), nextDraw);

    std::vector<PlayerEvent> end = {{PlayerEvent::SpellEnded}};
    view.show(end);
    EXPECT_FALSE(glitter.active);
    EXPECT_EQ(glitter.point, second);
}

}
