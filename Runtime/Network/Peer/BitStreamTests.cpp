/*
 * Pins the stream's wire format to literal bytes, then checks round trips, refused strings and the
 * text forms of addresses and GUIDs. The byte table matters most when the format is touched,
 * because a round trip alone would still pass if writing and reading changed together.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// Includes the partial last byte, so the expected bytes also fix its zero padding.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

TEST(BitStream, FieldAndTypedWritesGiveTheseBytes)
{
    struct Case
    {
        const char* what;
        void (*write)(BitStream&);
        // Compared apart from the bytes, since 3 bits and 8 bits both occupy one byte.
        uint32_t bits;
        std::vector<uint8_t> bytes;
    };
    // In the first case 0x2A5 lies in memory as A5 02: A5 goes out whole, then the two low bits of
    // 02, binary 10, land at the top of the next byte as 80.
    const Case cases[] = {
        // Whole bytes from the top bit; a last partial byte from its low bits.
        { "10 bits of 0x2A5", [](BitStream& s) { const uint8_t v[] = { 0xA5, 0x02 }; s.WriteBits(v, 10); }, 10, { 0xA5, 0x80 } },
        { "3 bits of 0x05", [](BitStream& s) { const uint8_t v = 0x05; s.WriteBits(&v, 3); }, 3, { 0xA0 } },
        { "bits 1, 0, 1", [](BitStream& s) { s.Write(true); s.Write(false); s.Write(true); }, 3, { 0xA0 } },
        { "int32 big-endian", [](BitStream& s) { s.Write(int32_t(0x01020304)); }, 32, { 1, 2, 3, 4 } },
        { "a bit, then uint16", [](BitStream& s) { s.Write(true); s.Write(uint16_t(0xFFFF)); }, 17, { 0xFF, 0xFF, 0x80 } },
        { "float 1", [](BitStream& s) { s.Write(1.0f); }, 32, { 0x3F, 0x80, 0, 0 } },
        { "string", [](BitStream& s) { s.WriteString(core::string("hé")); }, 40, { 0, 3, 'h', 0xC3, 0xA9 } },
        { "127.0.0.1:80 inverted", [](BitStream& s) { s.Write(SystemAddress{ 0x7F000001u, 80 }); }, 48, { 0x80, 0xFF, 0xFF, 0xFE, 0, 80 } },
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        c.write(stream);
        EXPECT_EQ(c.bits, stream.GetNumberOfBitsUsed()) << c.what;
        EXPECT_EQ(c.bytes, Bytes(stream)) << c.what;
    }
}

TEST(BitStream, ReadsGiveBackWhatWasWrittenAndFailCleanlyAtTheEnd)
{
    BitStream stream;
    // This single bit leaves every later field off the byte boundary, so the reads have to shift.
    stream.Write(true);
    stream.Write(int32_t(-7));
    stream.WriteString(core::string("name"));
    stream.Write(SystemAddress{ 0x0A000002u, 25000 });
    const uint8_t field[] = { 0x34, 0x01 };
    stream.WriteBits(field, 9);

    // The fields take 1 + 32 + 48 + 48 + 9 = 138 bits, but whole bytes are handed over, so the
    // reader holds 144 and 6 padding bits remain.
    BitStream reader(stream.GetData(), stream.GetNumberOfBytesUsed());
    bool flag = false;
    int32_t number = 0;
    core::string text;
    SystemAddress address;
    uint8_t bits[2] = { 0, 0 };
    // The && chain reads the fields in the order they were written and stops at the first failure.
    ASSERT_TRUE(reader.Read(flag) && reader.Read(number) && reader.ReadString(text) && reader.Read(address) && reader.ReadBits(bits, 9));
    EXPECT_TRUE(flag);
    EXPECT_EQ(-7, number);
    EXPECT_STREQ("name", text.c_str());
    EXPECT_EQ((SystemAddress{ 0x0A000002u, 25000 }), address);
    EXPECT_EQ(0x34, bits[0]);
    EXPECT_EQ(0x01, bits[1]);
    EXPECT_FALSE(reader.Failed());

    // The padding bits of the last byte are left; a 32-bit read does not fit.
    int32_t past = 99;
    EXPECT_FALSE(reader.Read(past));
    // The starting 99 shows that a failed read really stores zero.
    EXPECT_EQ(0, past);
    EXPECT_TRUE(reader.Failed());
}

TEST(BitStream, StringsOverTheLimitOrCutShortAreRefused)
{
    BitStream longer;
    longer.Write(uint16_t(BitStream::kMaxStringLength + 1));
    // All 4097 bytes are present, so the length limit alone can cause the refusal.
    std::string body(BitStream::kMaxStringLength + 1, 'x');
    longer.WriteBytes(body.data(), body.size());
    // Starts non-empty to prove that a refusal clears the caller's text.
    core::string text("stale");
    EXPECT_FALSE(longer.ReadString(text));
    EXPECT_TRUE(text.empty());

    BitStream cut;
    // Here the count is within the limit, but 10 bytes are announced and 3 follow.
    cut.Write(uint16_t(10));
    cut.WriteBytes("abc", 3);
    EXPECT_FALSE(cut.ReadString(text));
    EXPECT_TRUE(cut.Failed());

    // A write keeps to the limit.
    BitStream written;
    // 4097 characters go in and 4096 come back, so a written string stays readable.
    written.WriteString(core::string(body.c_str()));
    core::string back;
    ASSERT_TRUE(written.ReadString(back));
    EXPECT_EQ(BitStream::kMaxStringLength, back.size());
}

TEST(SystemAddress, TextFormsOfAddressesAndGuids)
{
    SystemAddress address;
    EXPECT_TRUE(address.IsUnassigned());
    EXPECT_STREQ("UNASSIGNED_SYSTEM_ADDRESS", address.ToString().c_str());
    ASSERT_TRUE(ParseSystemAddress("127.0.0.1:25000", address));
    EXPECT_EQ((SystemAddress{ 0x7F000001u, 25000 }), address);
    EXPECT_STREQ("127.0.0.1:25000", address.ToString().c_str());
    // Covers missing parts, an octet and a port one above their maximum, an empty port and
    // trailing or non-numeric characters.
    for (const char* bad : { "", "127.0.0", "256.0.0.1", "1.2.3.4:65536", "1.2.3.4:", "1.2.3.4x", "a.b.c.d" })
        EXPECT_FALSE(ParseSystemAddress(bad, address)) << bad;

    PeerGUID guid;
    EXPECT_TRUE(guid.IsUnassigned());
    // The unassigned GUID is the largest 64-bit value, 2^64 - 1.
    EXPECT_STREQ("18446744073709551615", guid.ToString().c_str());
    ASSERT_TRUE(ParsePeerGUID("1234567890123", guid));
    EXPECT_EQ(1234567890123u, guid.g);
    // The second text is one above that maximum and must be refused, not wrapped to 0.
    for (const char* bad : { "", "18446744073709551616", "12a", "-1" })
        EXPECT_FALSE(ParsePeerGUID(bad, guid)) << bad;
}
