// A name as a length and characters without a terminator.
#include "assets/ResourceName.h"

#include <cstring>

bool ResourceName::equals(const ResourceName& other) const
{
    if (length != other.length)
        return false;
    if (length <= 0)
        return true;
    return std::memcmp(chars, other.chars, static_cast<size_t>(length)) == 0;
}
