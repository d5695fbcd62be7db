// A name as a length and characters without a terminator; copies share the characters.
#pragma once

#include <cstdint>

struct ResourceName {
    int32_t length = 0;
    const char* chars = nullptr;

    // Equal lengths and equal bytes; two names of length 0 or less are always equal.
    bool equals(const ResourceName& other) const;
};
