#pragma once
// Little-endian pixel words of 1 to 4 bytes and float or half components,
// for the row functions.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// On a little-endian host a word is one load or store (two for 3 bytes);
// elsewhere byte by byte.
template <uint32_t Bytes>
inline uint32_t ReadPixelWord(const uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little && Bytes != 3)
    {
        std::conditional_t<Bytes == 4, uint32_t, std::conditional_t<Bytes == 2, uint16_t, uint8_t>> value;
        memcpy(&value, p, Bytes);
        return value;
    }
    else if constexpr (std::endian::native == std::endian::little)
        return ReadPixelWord<2>(p) | uint32_t(p[2]) << 16;
    else
    {
        uint32_t value = 0;
        for (uint32_t i = 0; i < Bytes; ++i)
            value |= uint32_t(p[i]) << (8 * i);
        return value;
    }
}

template <uint32_t Bytes>
inline void WritePixelWord(uint8_t* p, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little && Bytes != 3)
    {
        const std::conditional_t<Bytes == 4, uint32_t, std::conditional_t<Bytes == 2, uint16_t, uint8_t>> narrowed(value);
        memcpy(p, &narrowed, Bytes);
    }
    else if constexpr (std::endian::native == std::endian::little)
    {
        WritePixelWord<2>(p, value);
        p[2] = uint8_t(value >> 16);
    }
    else
    {
        for (uint32_t i = 0; i < Bytes; ++i)
            p[i] = uint8_t(value >> (8 * i));
    }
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
