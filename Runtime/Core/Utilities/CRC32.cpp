#include "Runtime/Core/Utilities/CRC32.h"
#include <array>

namespace
{
constexpr std::array<uint32_t, 256> MakeCRCTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

// Built by the compiler: no start-up work and no initialisation order.
constexpr std::array<uint32_t, 256> kCRCTable = MakeCRCTable();
}

uint32_t CRCFeed(uint32_t crc, const void* data, size_t length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i)
        crc = kCRCTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
