#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Core/Strings/CommonStrings.h"

namespace
{
class CommonStrings : public testing::Test
{
protected:
    static void SetUpTestSuite() { CommonStringIndex::Build(); }
};
} // namespace

TEST_F(CommonStrings, TableOffsetsAreTheFileFormats)
{
    struct Case { const char* text; ptrdiff_t offset; };
    const Case cases[] = {
        {"AABB", 0}, {"Array", 49}, {"Base", 55}, {"int", 222}, {"m_Name", 427},
        {"size", 795}, {"string", 840}, {"UInt8", 928}, {"Type*", 1051}, {"", 1057},
    };
    for (const Case& c : cases)
    {
        // A copy outside the table, so the lookup goes through the hash.
        const std::string text = c.text;
        const char* found = CommonStringIndex::Find(text.c_str());
        ASSERT_NE(nullptr, found) << c.text;
        EXPECT_EQ(c.offset, found - kCommonStringTable) << c.text;
        EXPECT_STREQ(c.text, kCommonStringTable + c.offset);
    }
    EXPECT_EQ(1058u, sizeof(kCommonStringTable));
    EXPECT_EQ(kCommonStringTable + 1057, GetCommonEmptyString());

    // 101 names and the empty string.
    int strings = 0;
    for (const char* p = kCommonStringTable; p < kCommonStringTable + kCommonStringTableSize; p += strlen(p) + 1)
        ++strings;
    EXPECT_EQ(102, strings);
}

TEST_F(CommonStrings, FindReturnsTheTablesCopyOrNull)
{
    EXPECT_EQ(nullptr, CommonStringIndex::Find(nullptr));
    EXPECT_EQ(nullptr, CommonStringIndex::Find("NotACommonName"));
    EXPECT_EQ(nullptr, CommonStringIndex::Find("array"));     // case matters
    EXPECT_EQ(nullptr, CommonStringIndex::Find("Arra"));
    // Any pointer inside the table is returned as it is, even mid-string.
    EXPECT_EQ(kCommonStringTable + 50, CommonStringIndex::Find(kCommonStringTable + 50));

    // Every string of the table is found at its own place.
    for (const char* p = kCommonStringTable; p < kCommonStringTable + kCommonStringTableSize; p += strlen(p) + 1)
    {
        const std::string copy = p;
        EXPECT_EQ(p, CommonStringIndex::Find(copy.c_str())) << p;
    }
}

TEST(CommonStringHash, IsFnv1a)
{
    EXPECT_EQ(0x811C9DC5u, HashCommonStringText(""));
    EXPECT_EQ(0xE40C292Cu, HashCommonStringText("a"));
    EXPECT_EQ(0xBF9CF968u, HashCommonStringText("foobar"));
}
