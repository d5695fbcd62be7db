// Which keys the page takes from the browser: the walk's keys as bound, never the browser's own.
#include "PageKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(PageKeys, TakesTheWalksKeysAsBoundAndLeavesTheRest)
{
    game::KeyBindings bindings;
    bindings.rebind({{"forward", "up", ""}, {"turn_left", "left", ""}});
    PageKeys keys;
    keys.bind(bindings);
    for (const SDL_Keycode key : {SDLK_UP, SDLK_LEFT, SDLK_s, SDLK_RETURN, SDLK_ESCAPE, SDLK_m, SDLK_F1, SDLK_p, SDLK_F11})
        EXPECT_TRUE(keys.taken(key)) << SDL_GetKeyName(key);
    // A key an action left, the screenshot key the page has no use for, and the browser's reload, tab and zoom.
    for (const SDL_Keycode key : {SDLK_w, SDLK_a, SDLK_F12, SDLK_F5, SDLK_r, SDLK_TAB, SDLK_EQUALS, SDLK_DOWN})
        EXPECT_FALSE(keys.taken(key)) << SDL_GetKeyName(key);
}
