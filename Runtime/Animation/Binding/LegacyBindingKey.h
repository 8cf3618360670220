#pragma once
// What one animated property of a legacy animation is: a transform path, a
// class, an attribute and, for script fields, the script. Keys of equal
// hash, class and script whose path and attribute compare equal name one
// property, which every clip curve on it shares.
#include <cstddef>
#include <cstdint>

struct TypeRecord;
class Object;

struct LegacyBindingKey
{
    const char* path = "";
    const TypeRecord* type = nullptr;
    const char* attribute = "";
    const Object* script = nullptr;
    uint32_t hash = 0;

    bool operator==(const LegacyBindingKey& other) const;
};

struct LegacyBindingKeyHash
{
    size_t operator()(const LegacyBindingKey& key) const { return key.hash; }
};

// XXH32 of the path and of the attribute (seed 0x8F37154B) with the
// Transform class ID 4 between them; below 2 it is 2.
uint32_t LegacyBindingHash(const char* path, const char* attribute);
// The curve's cached hash, computed into cache when it is still 0.
uint32_t CachedLegacyBindingHash(uint32_t& cache, const char* path, const char* attribute);
