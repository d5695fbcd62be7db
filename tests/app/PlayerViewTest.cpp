// What the player tells, shown: messages and the dismissal hint laid out on the font where the drawable's size puts
// them, the glitter placed and put out.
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

// The quads that the font would place for the text at (x, y).
std::vector<glm::mat4> placed(const BitmapFont& font, const char* text, int32_t x, int32_t y)
{
    std::vector<Mesh> quads(std::strlen(text));
    font.placeText(text, quads.size(), x, y, quads.data());
    std::vector<glm::mat4> matrices;
    for (const Mesh& quad : quads)
        matrices.push_back(quad.modelMatrix);
    return matrices;
}

std::vector<glm::mat4> laidOut(const std::vector<Mesh*>& overlay, size_t from, size_t count)
{
    std::vector<glm::mat4> matrices;
    for (size_t i = from; i < from + count; ++i)
        matrices.push_back(overlay[i]->modelMatrix);
    return matrices;
}

TEST_F(PlayerViewTest, MessagesKeepTheirPlaceInTheDrawableAsItsSizeChanges)
{
    const MessageEntry message{"Eins", 320, 640};
    std::vector<PlayerEvent> events = {{PlayerEvent::MessageShown, &message}, {PlayerEvent::HintShown, &message}};
    view.show(events);
    const size_t hintBytes = std::strlen(PlayerView::dismissHint);
    ASSERT_EQ(overlay.size(), 4 + hintBytes);

    // Half the start size: a quarter across and four fifths down, in the overlay's pixels, whose top now stands at
    // 800 - 400; the hint one line under the message, at the font's own size.
    view.fitTo(640, 400);
    ASSERT_EQ(overlay.size(), 4 + hintBytes);
    EXPECT_EQ(laidOut(overlay, 0, 4), placed(font, "Eins", 160, 400 + 320));
    EXPECT_EQ(laidOut(overlay, 4, hintBytes), placed(font, PlayerView::dismissHint, 160, 400 + 320 + 27));

    // A message shown later takes the new size's place too; back at the start size, the level's own.
    std::vector<PlayerEvent> next = {{PlayerEvent::MessagesDismissed}, {PlayerEvent::MessageShown, &message}};
    view.show(next);
    EXPECT_EQ(laidOut(overlay, 0, 4), placed(font, "Eins", 160, 720));
    view.fitTo(1280, 800);
    ASSERT_EQ(overlay.size(), 4u);
    EXPECT_EQ(laidOut(overlay, 0, 4), placed(font, "Eins", 320, 640));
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
