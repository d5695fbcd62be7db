// The keys that the walk takes from the browser.
#include "PageKeys.h"

#include <SDL.h>
#include <algorithm>

// Rebuilds the list of key codes that taken searches; assign replaces the old contents, so keys
// from an earlier binding do not linger.
void PageKeys::bind(const game::KeyBindings& bindings)
{
    keys.assign(std::begin(bindings.keys), std::end(bindings.keys));
    for (const game::KeyBindings::FixedKey& fixed : game::KeyBindings::fixedKeys) {
        if (fixed.key != SDLK_F12)
            keys.push_back(fixed.key);
    }
}

bool PageKeys::taken(int32_t key) const
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
