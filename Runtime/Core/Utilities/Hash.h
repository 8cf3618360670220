#pragma once
// Hash functions of the engine's hash maps.
#include <cstdint>

// Robert Jenkins' 32-bit integer mix (the six-step variant).
constexpr uint32_t JenkinsIntegerHash(uint32_t a)
{
    a = (a + 0x7ED55D16u) + (a << 12);
    a = (a ^ 0xC761C23Cu) ^ (a >> 19);
    a = (a + 0x165667B1u) + (a << 5);
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = (a + 0xFD7046C5u) + (a << 3);
    a = (a ^ 0xB55A4F09u) ^ (a >> 16);
    return a;
}

// FNV-1a, 32-bit, over the bytes before the terminating NUL.
constexpr uint32_t FNV1aStringHash(const char* text)
{
    uint32_t hash = 0x811C9DC5u;
    for (; *text != '\0'; ++text)
    {
        hash ^= static_cast<uint8_t>(*text);
        hash *= 16777619u;
    }
    return hash;
}
