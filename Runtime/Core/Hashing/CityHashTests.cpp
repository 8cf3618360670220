// CityHash64 over the bytes of the hash's own test generator (offset n × n,
// length n): the empty message gives the published value k2; the other
// lengths cover each short path at its bounds and the block loop with one,
// two and a partial block. No published table was at hand on this machine,
// so those rows pin this implementation against change.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Hashing/CityHash.h"

namespace
{
    std::vector<uint8_t> CityHashTestBytes(size_t count)
    {
        const uint64_t k0 = 0xc3a5c85c97cb3127ull;
        std::vector<uint8_t> data(count);
        uint64_t a = 9, b = 777;
        for (size_t i = 0; i < count; ++i)
        {
            a += b;
            b += a;
            a = (a ^ (a >> 41)) * k0;
            b = (b ^ (b >> 41)) * k0 + i;
            data[i] = uint8_t(b >> 37);
        }
        return data;
    }
}

TEST(CityHash, EveryLengthPathGivesItsValue)
{
    const std::vector<uint8_t> data = CityHashTestBytes(300 * 300);
    struct Case { size_t length; uint64_t hash; };
    const Case cases[] = {
        { 0, 0x9ae16a3b2f90404full }, { 1, 0x541150e87f415e96ull }, { 3, 0xef923a7a1af78eabull }, { 4, 0x11df592596f41d88ull },
        { 7, 0x1b5a063fb4c7f9f1ull }, { 8, 0xa0f10149a0e538d6ull }, { 16, 0x03ead5f21d344056ull }, { 17, 0x6abbfde37ee03b5bull },
        { 32, 0x0782fa1b08b475e7ull }, { 33, 0xc5dc19b876d37a80ull }, { 64, 0xe88419922b87176full }, { 65, 0x590a534bfdb71359ull },
        { 128, 0x58aedd298ddfcc6cull }, { 129, 0x441f9cf1502a2553ull }, { 299, 0xada46d48eb0095c5ull },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hash, CityHash64(data.data() + c.length * c.length, c.length)) << c.length;
}

TEST(CityHash, EveryByteOfTheMessageCounts)
{
    std::vector<uint8_t> data = CityHashTestBytes(200);
    for (size_t length : { size_t(3), size_t(12), size_t(20), size_t(50), size_t(200) })
    {
        const uint64_t whole = CityHash64(data.data(), length);
        for (size_t i = 0; i < length; ++i)
        {
            data[i] ^= 1;
            EXPECT_NE(whole, CityHash64(data.data(), length)) << length << " byte " << i;
            data[i] ^= 1;
        }
    }
}
