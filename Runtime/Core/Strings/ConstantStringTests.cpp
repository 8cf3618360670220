/*
 * Checks where ConstantString keeps its text and how many references a block has. The fixture
 * builds the common-string index and reads the count and label straight from the block header, so
 * the tests depend on that layout. They cover table names, counted blocks, self-assignment and
 * copies made on several threads.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <thread>
#include <vector>
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Core/Strings/ConstantString.h"

namespace
{
class ConstantStrings : public testing::Test
{
protected:
    // Without the index, "Array" would get a block of its own and the table pointers expected
    // below would not match.
    static void SetUpTestSuite() { CommonStringIndex::Build(); }

    // The block header {count, label} stands just before the characters.
    static int32_t CountOf(const ConstantString& s) { return reinterpret_cast<const int32_t*>(s.c_str())[-2]; }
    // Like CountOf, only for a counted string: table characters have no header before them.
    static int32_t LabelOf(const ConstantString& s) { return reinterpret_cast<const int32_t*>(s.c_str())[-1]; }
};
} // namespace

TEST_F(ConstantStrings, CommonNamesPointIntoTheTable)
{
    // A copy outside the table, so that assign has to search the index.
    const std::string text = "Array";
    ConstantString s;
    s.assign(text.c_str(), kMemTempAlloc);
    EXPECT_EQ(kCommonStringTable + 49, s.c_str());
    ConstantString copy(s);
    EXPECT_EQ(kCommonStringTable + 49, copy.c_str());

    s.create_empty();
    EXPECT_EQ(GetCommonEmptyString(), s.c_str());
    s.release();
    EXPECT_STREQ("", s.c_str());
    s.assign(nullptr, kMemString);
    EXPECT_STREQ("", s.c_str());
}

TEST_F(ConstantStrings, OtherTextsAreCountedAndKeepTheirLabel)
{
    ConstantString a;
    a.assign("SomeClassName", kMemSerialization);
    EXPECT_STREQ("SomeClassName", a.c_str());
    EXPECT_FALSE(IsCommonStringPointer(a.c_str()));
    // 8 bytes back is the start of the block, which is aligned to 16.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(a.c_str() - 8) % 16);
    EXPECT_EQ(1, CountOf(a));
    EXPECT_EQ(kMemSerialization, LabelOf(a));
    {
        ConstantString b(a);
        ConstantString c;
        c = b;
        EXPECT_EQ(a.c_str(), c.c_str());
        EXPECT_EQ(3, CountOf(a));
        // a, b and c make 3; this leaves 2. The scope's end then drops only c's reference, since b
        // is already null.
        b.release();
        EXPECT_EQ(2, CountOf(a));
    }
    EXPECT_EQ(1, CountOf(a));

    // The same text assigned again is a block of its own.
    ConstantString other;
    other.assign("SomeClassName", kMemSerialization);
    EXPECT_NE(a.c_str(), other.c_str());
    EXPECT_EQ(1, CountOf(a));
    EXPECT_EQ(1, CountOf(other));

    // Self-assignment neither frees nor miscounts the shared block.
    a = a;
    EXPECT_EQ(1, CountOf(a));
    // The text is a's own, so a new block is copied from it before the old one is freed; the count
    // is that of the new block.
    a.assign(a.c_str(), kMemSerialization);
    EXPECT_STREQ("SomeClassName", a.c_str());
    EXPECT_EQ(1, CountOf(a));
    // The last release frees the block (checked by the sanitizer build).
    a.release();
}

TEST_F(ConstantStrings, CountsSurviveConcurrentCopies)
{
    ConstantString shared;
    shared.assign("SharedAcrossThreads", kMemString);
    const int kThreads = 4;
    const int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // Each round adds two references and drops both, 160000 of each over the 4 threads; a lost
        // update would leave a count other than 1 or free the block early.
        threads.emplace_back([&shared] {
            for (int i = 0; i < kRounds; ++i)
            {
                ConstantString copy(shared);
                ConstantString another;
                another = copy;
            }
        });
    }
    // The count is read without an atomic load, so every thread must have ended first.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, CountOf(shared));
}
