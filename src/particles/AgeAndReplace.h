// The one ageing loop of the billboard effects: every live billboard ages once per update and a spent one is replaced.
#pragma once

#include <cstddef>
#include <vector>

// Whether a billboard whose time left has fallen to exactly zero is spent in that update or shows once more.
enum class Expiry {
    AtZero,
    BelowZero,
};

// A time left that is not a number counts as spent at zero and as not yet below it, as the comparisons fall.
inline bool isSpent(float timeLeft, Expiry expiry)
{
    return expiry == Expiry::AtZero ? !(timeLeft > 0.0f) : timeLeft < 0.0f;
}

// Visits each item present on entry once, in order: `age` advances it and returns its time left; a spent item is
// removed, the others keeping their order, and `replacement()` is appended. Replacements are not aged before the next
// call, so the loop ends even when they are due at once.
template <typename Item, typename Age, typename Replacement>
void ageAndReplace(std::vector<Item>& items, Expiry expiry, Age age, Replacement replacement)
{
    size_t index = 0;
    for (size_t pending = items.size(); pending > 0; --pending) {
        if (!isSpent(age(items[index]), expiry)) {
            ++index;
            continue;
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        items.push_back(replacement());
    }
}
