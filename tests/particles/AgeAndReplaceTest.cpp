// The effects' shared ageing loop: where a billboard is spent, and how spent ones give way to their replacements.
#include "particles/AgeAndReplace.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// A billboard reduced to what the loop sees: who it is and how much time it has left.
struct Item {
    int id;
    // Goes down as the item ages; each test passes its own function to do it.
    float timeLeft;
};

// Reduces a list to its ids in order, so one comparison shows both who is left and where.
std::vector<int> idsOf(const std::vector<Item>& items)
{
    std::vector<int> ids;
    for (const Item& item : items)
        ids.push_back(item.id);
    return ids;
}

}

// The two rules differ at either zero and at NaN, and agree on the other values in the table.
TEST(AgeAndReplace, SpentAtZeroOrOnlyBelowIt)
{
    // NaN fails each comparison. It counts as spent at zero because it is not above zero, but not
    // below zero because it is not less. Rewriting either test the other way round would change
    // that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The closest a float comes to zero, so a tolerance in the comparison would show.
    const float tiniest = std::numeric_limits<float>::denorm_min();
    struct Case { float timeLeft; bool spentAtZero; bool spentBelowZero; };
    const Case cases[] = {
        {1.0f, false, false},
        {tiniest, false, false},
        {0.0f, true, false},
        {-0.0f, true, false},
        {-tiniest, true, true},
        {-1.0f, true, true},
        {infinity, false, false},
        {-infinity, true, true},
        {nan, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        EXPECT_EQ(isSpent(c.timeLeft, Expiry::AtZero), c.spentAtZero);
        EXPECT_EQ(isSpent(c.timeLeft, Expiry::BelowZero), c.spentBelowZero);
    }
}

TEST(AgeAndReplace, SpentItemsGiveWayToReplacementsAtTheEndInTheOrderTheyWereSpent)
{
    // Less 0.2 each, the times become 0.3, -0.1, 0.1, -0.15 and 0. Items 2, 4 and 5 are spent, the
    // last exactly at zero, so 1 and 3 move up and three replacements follow.
    std::vector<Item> items = {{1, 0.5f}, {2, 0.1f}, {3, 0.3f}, {4, 0.05f}, {5, 0.2f}};
    std::vector<int> aged;
    int nextId = 10;
    ageAndReplace(
        items, Expiry::AtZero,
        [&](Item& item) {
            aged.push_back(item.id);
            item.timeLeft -= 0.2f;
            return item.timeLeft;
        },
        [&] { return Item{nextId++, 1.0f}; });

    // Each original is aged once, in order, and no replacement is.
    EXPECT_EQ(aged, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(idsOf(items), (std::vector<int>{1, 3, 10, 11, 12}));
    EXPECT_FLOAT_EQ(items[0].timeLeft, 0.3f);
    EXPECT_FLOAT_EQ(items[1].timeLeft, 0.1f);
    // Still the full time it was made with, so the replacement was not aged in the call that made
    // it.
    EXPECT_EQ(items[2].timeLeft, 1.0f);
}

TEST(AgeAndReplace, ReplacementsDueAtOnceWaitForTheNextCall)
{
    // Replacements with no time at all: ageing them in the same call would never end.
    std::vector<Item> items = {{1, 0.0f}, {2, 0.0f}, {3, 0.0f}};
    int replacements = 0;
    const auto age = [](Item& item) { return item.timeLeft; };
    const auto replace = [&] { return Item{100 + replacements++, 0.0f}; };

    ageAndReplace(items, Expiry::AtZero, age, replace);
    EXPECT_EQ(idsOf(items), (std::vector<int>{100, 101, 102}));
    ageAndReplace(items, Expiry::AtZero, age, replace);
    EXPECT_EQ(idsOf(items), (std::vector<int>{103, 104, 105}));

    // A time of exactly zero is not below zero, so under this rule nothing is replaced and the
    // count stays at 6.
    ageAndReplace(items, Expiry::BelowZero, age, replace);
    EXPECT_EQ(replacements, 6);
}

// With no items, neither function may be called, so an empty list is not filled up.
TEST(AgeAndReplace, EmptyPopulationAgesNothing)
{
    std::vector<Item> items;
    bool called = false;
    ageAndReplace(
        items, Expiry::AtZero,
        [&](Item&) {
            called = true;
            return 0.0f;
        },
        [&] {
            called = true;
            return Item{0, 0.0f};
        });
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(called);
}
