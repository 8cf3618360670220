/*
 * Checks the digest, cipher and Base64 functions against known values and against input they must
 * refuse. Binary results are compared as hexadecimal text or as bytes built by Hex. The cipher and
 * Base64 tests go both ways, so that an error made alike in both directions still fails on the
 * fixed value. Output vectors hold old bytes before many of the calls, which shows that the
 * functions clear them.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Platform/Digest/Digest.h"

TEST(Digest, SHA1HexStringGivesTheStandardDigests)
{
    struct Case
    {
        // A std::string rather than a pointer, so that the input with a zero byte inside keeps its
        // length of 3.
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { std::string("a\0b", 3), "4a3dec2d1f8245280855c42db0ee4239f917fdb8" },
    };
    for (const Case& c : cases)
    {
        const core::string digest = ComputeSHA1HexString(c.input.data(), (uint32_t)c.input.size());
        EXPECT_EQ(40u, digest.size());
        EXPECT_STREQ(c.expected, digest.c_str()) << c.input;
    }
}

TEST(Digest, HMACSHA256GivesTheStandardValueAndComparesInConstantTime)
{
    // The first test case of the HMAC-SHA256 test vectors.
    uint8_t key[20];
    memset(key, 0x0b, sizeof(key));
    uint8_t mac[kHMACSHA256Size];
    // The length of 8 leaves out the literal's terminating zero.
    ComputeHMACSHA256(key, sizeof(key), "Hi There", 8, mac);
    // 64 digits and a terminator: the last snprintf, at index 62, puts its zero at 64.
    char hex[2 * kHMACSHA256Size + 1];
    for (int i = 0; i < kHMACSHA256Size; ++i)
        snprintf(&hex[2 * i], 3, "%02x", mac[i]);
    EXPECT_STREQ("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7", hex);
    uint8_t other[kHMACSHA256Size];
    memcpy(other, mac, sizeof(mac));
    EXPECT_TRUE(ConstantTimeEquals(mac, other, sizeof(mac)));
    // One bit in the last byte, so a comparison that stops short of the end would miss it.
    other[31] ^= 1;
    EXPECT_FALSE(ConstantTimeEquals(mac, other, sizeof(mac)));
}

namespace
{
    // Takes digits in pairs, "0123" giving 0x01 and 0x23. An odd last digit is dropped.
    std::vector<uint8_t> Hex(const char* digits)
    {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; digits[i] != 0 && digits[i + 1] != 0; i += 2)
        {
            unsigned value = 0;
            sscanf(digits + i, "%2x", &value);
            bytes.push_back(uint8_t(value));
        }
        return bytes;
    }
}

// The standards' sample: "Now is the time for all " under key 0123456789abcdef
// with vector 1234567890abcdef enciphers in CBC mode to the three published
// blocks; the fourth is the padding of a whole block, which deciphers away.
TEST(Digest, DESCBCGivesThePublishedBlocksAndPadsByPKCS7)
{
    const std::vector<uint8_t> key = Hex("0123456789abcdef"), iv = Hex("1234567890abcdef");
    const std::string plain = "Now is the time for all ";
    const std::vector<uint8_t> sealed = EncryptDESCBC(key.data(), iv.data(), plain.data(), plain.size());
    // 24 bytes already fill three blocks, so the padding adds a fourth.
    ASSERT_EQ(32u, sealed.size());
    EXPECT_EQ(Hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"), std::vector<uint8_t>(sealed.begin(), sealed.begin() + 24));
    std::vector<uint8_t> opened;
    ASSERT_TRUE(DecryptDESCBC(key.data(), iv.data(), sealed.data(), sealed.size(), opened));
    EXPECT_EQ(plain, std::string(opened.begin(), opened.end()));

    // The single-block sample: key 133457799bbcdff1 takes 0123456789abcdef
    // to 85e813540f0ab405 (CBC under a zero vector is the plain block
    // cipher for the first block); seven bytes get one byte of padding.
    const std::vector<uint8_t> zero(8, 0), classic = Hex("133457799bbcdff1");
    const std::vector<uint8_t> block = Hex("0123456789abcdef");
    const std::vector<uint8_t> whole = EncryptDESCBC(classic.data(), zero.data(), block.data(), 8);
    ASSERT_EQ(16u, whole.size());
    EXPECT_EQ(Hex("85e813540f0ab405"), std::vector<uint8_t>(whole.begin(), whole.begin() + 8));
    const std::vector<uint8_t> seven = EncryptDESCBC(classic.data(), zero.data(), block.data(), 7);
    // Seven bytes and one of padding fill a single block, where the full eight above needed two.
    EXPECT_EQ(8u, seven.size());
    ASSERT_TRUE(DecryptDESCBC(classic.data(), zero.data(), seven.data(), seven.size(), opened));
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 7), opened);
    EXPECT_EQ(8u, EncryptDESCBC(classic.data(), zero.data(), nullptr, 0).size()) << "empty text is one block of padding";

    // What does not decipher: a partial block, nothing, a wrong key (its
    // padding is garbage).
    EXPECT_FALSE(DecryptDESCBC(key.data(), iv.data(), sealed.data(), 31, opened));
    // opened still held the seven bytes from the success above, so the refusal must have cleared
    // it.
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(DecryptDESCBC(key.data(), iv.data(), sealed.data(), 0, opened));
    EXPECT_FALSE(DecryptDESCBC(Hex("fedcba9876543210").data(), iv.data(), sealed.data(), sealed.size(), opened));
}

TEST(Digest, Base64GivesTheStandardsVectorsAndRefusesAnythingElse)
{
    // Lengths 0 to 6 cover every remainder by three, and so no, one and two padding characters.
    // The bytes fb ff split into the six-bit values 62, 63 and 60, which brings in '+' and '/'.
    const std::pair<std::string, const char*> vectors[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
        { std::string("\xfb\xff", 2), "+/8=" },
    };
    for (const auto& [plain, encoded] : vectors)
    {
        EXPECT_STREQ(encoded, EncodeBase64(plain.data(), plain.size()).c_str()) << plain;
        // Starts with one byte, so the empty text passes only if the decoder clears its output.
        std::vector<uint8_t> decoded = { 1 };
        ASSERT_TRUE(DecodeBase64(encoded, strlen(encoded), decoded)) << encoded;
        EXPECT_EQ(plain, std::string(decoded.begin(), decoded.end()));
    }
    // "Zg=", "Zg", "Zm9v Yg==" and "Zm9v\n" fail on their length of 3, 2, 9 and 5. The other four
    // have a whole number of groups and fail on a character: "Zg==Zg==" at index 2, where padding
    // comes too early, and "Zm9*" at the '*'.
    for (const char* bad : { "Zg=", "Zg", "Z===", "Zm9v Yg==", "Zg==Zg==", "Zm=v", "Zm9v\n", "Zm9*" })
    {
        std::vector<uint8_t> decoded = { 1 };
        EXPECT_FALSE(DecodeBase64(bad, strlen(bad), decoded)) << bad;
        EXPECT_TRUE(decoded.empty()) << bad;
    }
}
