// The keys that the walk takes from the browser: every other key keeps what the browser does with it.
#pragma once

#include "game/KeyBindings.h"

#include <cstdint>
#include <vector>

class PageKeys {
public:
    // The actions' keys as bound now and the fixed keys that act on the page; F12's screenshot does not.
    void bind(const game::KeyBindings& bindings);

    // Whether the walk acts on this SDL key code, so that the browser must not act on it too.
    bool taken(int32_t key) const;

private:
    std::vector<int32_t> keys;
};
