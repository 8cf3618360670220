/*
 * Compares and hashes the keys that identify one legacy animated property, keeping hashes clear of
 * the two values a key map reserves for its slots.
 */
#include "Runtime/Animation/Binding/LegacyBindingKey.h"

#include <cstring>
#include <xxhash.h>

namespace
{
constexpr uint32_t kLegacyBindingSeed = 0x8F37154B;
constexpr uint32_t kTransformClassID = 4;
}

bool LegacyBindingKey::operator==(const LegacyBindingKey& other) const
{
    // The cheap comparisons come first, so the strings are walked only when hash, class and script
    // all agree. Both strings must be non-null.
    return hash == other.hash && type == other.type && script == other.script && std::strcmp(path, other.path) == 0 &&
        std::strcmp(attribute, other.attribute) == 0;
}

uint32_t LegacyBindingHash(const char* path, const char* attribute)
{
    const uint32_t hash = XXH32(path, std::strlen(path), kLegacyBindingSeed) ^ kTransformClassID ^ XXH32(attribute, std::strlen(attribute), kLegacyBindingSeed);
    // 0 and 1 mark empty and deleted slots of a key map.
    return hash < 2 ? 2 : hash;
}

uint32_t CachedLegacyBindingHash(uint32_t& cache, const char* path, const char* attribute)
{
    // LegacyBindingHash returns at least 2, so 0 can only mean not yet computed.
    if (cache == 0)
        cache = LegacyBindingHash(path, attribute);
    return cache;
}
