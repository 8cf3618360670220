#pragma once
// Little-endian pixel words of 1 to 4 bytes and float or half components,
// for the row functions.
#include <cstdint>
#include <cstring>

template <uint32_t Bytes>
inline uint32_t ReadPixelWord(const uint8_t* p)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < Bytes; ++i)
        value |= uint32_t(p[i]) << (8 * i);
    return value;
}

template <uint32_t Bytes>
inline void WritePixelWord(uint8_t* p, uint32_t value)
{
    for (uint32_t i = 0; i < Bytes; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

// Component `index` of a pixel of float or half (uint16_t) components.
template <typename T>
inline T ReadComponent(const uint8_t* p, uint32_t index)
{
    T value;
    memcpy(&value, p + sizeof(T) * index, sizeof(T));
    return value;
}

template <typename T>
inline void WriteComponent(uint8_t* p, uint32_t index, T value)
{
    memcpy(p + sizeof(T) * index, &value, sizeof(T));
}
