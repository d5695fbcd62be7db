// The messages of a tile: fixed left edge, caller's height, order kept.
#include "game/MessageList.h"

#include <gtest/gtest.h>

TEST(MessageListTest, StartsEmpty)
{
    MessageList list;
    EXPECT_TRUE(list.messages.empty());
}

TEST(MessageListTest, EntriesKeepTheirOrderTextAndHeightAndAllStartAt320)
{
    static const char first[] = "Ganz schoen muffig hier unten";
    static const char second[] = "";
    static const char third[] = "Der Schatz!!";
    MessageList list;
    list.addMessage(first, 620);
    // An empty text and a negative height are stored as given, neither skipped nor clamped, so the
    // index of each entry still matches its call.
    list.addMessage(second, -5);
    list.addMessage(third, 640);

    // Stops the test if entries are missing, since the loop below would then read past the end.
    ASSERT_EQ(list.messages.size(), 3u);
    const char* texts[] = {first, second, third};
    const int32_t heights[] = {620, -5, 640};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.messages[i].text, texts[i]);
        EXPECT_EQ(list.messages[i].x, 320);
        EXPECT_EQ(list.messages[i].y, heights[i]);
    }
}
