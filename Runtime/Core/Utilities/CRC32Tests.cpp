#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
uint32_t CRCOf(const void* data, size_t length)
{
    return CRCDone(CRCFeed(CRCBegin(), data, length));
}

// Bytes covering every value, in an order that is not a counting run.
std::vector<unsigned char> TestBytes(size_t length)
{
    std::vector<unsigned char> bytes(length);
    uint32_t state = 0x9E3779B9u;
    for (unsigned char& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}
}

TEST(CRC32, CheckValueOfTheStandardTestText)
{
    EXPECT_EQ(0xCBF43926u, CRCOf("123456789", 9));
    EXPECT_EQ(0u, CRCOf("", 0));
}

TEST(CRC32, MatchesZlibWholeAndFedInPieces)
{
    for (size_t length : { 0u, 1u, 3u, 4u, 255u, 256u, 1000u, 4099u, 65537u })
    {
        const std::vector<unsigned char> bytes = TestBytes(length);
        const uint32_t expected = static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(length)));
        EXPECT_EQ(expected, CRCOf(bytes.data(), length)) << length;
        for (size_t piece : { 1u, 7u, 64u, 1000u })
        {
            uint32_t crc = CRCBegin();
            for (size_t offset = 0; offset < length; offset += piece)
                crc = CRCFeed(crc, bytes.data() + offset, std::min(piece, length - offset));
            EXPECT_EQ(expected, CRCDone(crc)) << length << " in pieces of " << piece;
        }
    }
}
