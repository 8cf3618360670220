/*
 * Checks the offsets, alignment and written pointers of CombinedAllocation, and that a refused
 * entry makes Commit fail. The fixture owns the committed block and frees it after the test, so a
 * failed ASSERT does not leak it. The refusal cases share one parameterized test that starts from
 * a single valid entry.
 */
#include "Runtime/Core/Memory/CombinedAllocation.h"
#include "Runtime/Core/Memory/Memory.h"
#include <gtest/gtest.h>
#include <ostream>
#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
uintptr_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

struct CombinedAllocationTest : ::testing::Test
{
    ~CombinedAllocationTest() override
    {
        // Stays null in tests that expect Commit to refuse.
        if (block != nullptr)
            FreeWithLabel(block, kMemTempAlloc);
    }
    void* block = nullptr;
};

TEST_F(CombinedAllocationTest, BlockTakesLargestAlignmentAndEachArrayItsOwn)
{
    CombinedAllocation allocation;
    EXPECT_EQ(allocation.GetAlignment(), 4u);
    int32_t* ints = nullptr;
    double* pairs = nullptr;
    uint64_t* words = nullptr;
    EXPECT_EQ(allocation.Add(ints, 3, 4), 0);
    EXPECT_EQ(allocation.Add(reinterpret_cast<uintptr_t>(&pairs), -1, 2, 16, 16), 1);
    EXPECT_EQ(allocation.Add(words, 5, 8), 2);
    EXPECT_EQ(allocation.GetAlignment(), 16u);
    // The ints take 12 bytes from 0, the pairs 32 bytes from 16 and the words 40 bytes from 48,
    // which makes 88.
    EXPECT_EQ(allocation.GetTotalSize(), 48u + 40u);

    block = allocation.Commit(kMemTempAlloc);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AddressOf(block) % 16, 0u);
    EXPECT_EQ(AddressOf(ints), AddressOf(block));
    EXPECT_EQ(AddressOf(pairs), AddressOf(block) + 16);
    EXPECT_EQ(AddressOf(words), AddressOf(block) + 48);
}

struct Header
{
    int32_t count;
    float* values;
};

TEST_F(CombinedAllocationTest, ParentedPointerIsWrittenInsideTheParentArray)
{
    CombinedAllocation allocation;
    Header* headers = nullptr;
    const int parent = allocation.Add(headers, 2);
    allocation.AlignNextTo64();
    // Two 16-byte headers end at 32, and the alignment step moves the end to 64.
    EXPECT_EQ(allocation.GetTotalSize(), 64u);
    EXPECT_EQ(allocation.GetAlignment(), 64u);
    // The second header's values pointer.
    EXPECT_EQ(allocation.AddInParent<float>(parent, sizeof(Header) + offsetof(Header, values), 4), 1);

    block = allocation.Commit(kMemTempAlloc);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AddressOf(block) % 64, 0u);
    EXPECT_EQ(headers, block);
    // This pointer sits at byte 24 of the 32-byte parent array, the last place where 8 bytes still
    // fit.
    EXPECT_EQ(AddressOf(headers[1].values), AddressOf(block) + 64);
}

struct RefusalCase
{
    const char* description;
    int parentIndex;
    size_t offsetInParent;
    size_t count;
    size_t alignment;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.description; }

class CombinedAllocationRefusal : public CombinedAllocationTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CombinedAllocationRefusal, RefusedEntryMakesCommitRefuse)
{
    const RefusalCase& c = GetParam();
    CombinedAllocation allocation;
    Header* headers = nullptr;
    // This valid entry gets index 0, so it can serve as a parent, while index 1 would name the
    // entry being added.
    ASSERT_EQ(allocation.Add(headers, 1), 0);
    testing::internal::CaptureStdout();
    const int index = c.parentIndex == -1
        ? allocation.Add(reinterpret_cast<uintptr_t>(&headers), -1, c.count, 4, c.alignment)
        : allocation.Add(c.offsetInParent, c.parentIndex, c.count, 4, c.alignment);
    EXPECT_EQ(index, -1) << c.description;
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty()) << c.description;
    block = allocation.Commit(kMemTempAlloc);
    EXPECT_EQ(block, nullptr) << c.description;
    // The valid first entry is not filled in either.
    EXPECT_EQ(headers, nullptr) << c.description;
}

// With 8-byte pointers a Header is 16 bytes, so a pointer at offset 12 would end at 20. SIZE_MAX /
// 2 elements of 4 bytes exceed the limit of 2^62 / 4.
INSTANTIATE_TEST_SUITE_P(Cases, CombinedAllocationRefusal, ::testing::Values(
    RefusalCase{"alignment not a power of two", -1, 0, 1, 12},
    RefusalCase{"alignment zero", -1, 0, 1, 0},
    RefusalCase{"parent is the entry itself", 1, 0, 1, 4},
    RefusalCase{"parent index below -1", -2, 0, 1, 4},
    RefusalCase{"pointer past the parent's array", 0, sizeof(Header) - 4, 1, 4},
    RefusalCase{"size overflows", -1, 0, SIZE_MAX / 2, 4}));

TEST_F(CombinedAllocationTest, EntriesBeyondCapacityAreRefused)
{
    CombinedAllocation allocation;
    uint8_t* arrays[CombinedAllocation::kMaxEntries + 1] = {};
    for (size_t i = 0; i < CombinedAllocation::kMaxEntries; ++i)
        ASSERT_EQ(allocation.Add(arrays[i], 1), static_cast<int>(i));
    testing::internal::CaptureStdout();
    // Indices 0 to 31 are taken. Refusing this entry also costs the 32 good ones their block.
    EXPECT_EQ(allocation.Add(arrays[CombinedAllocation::kMaxEntries], 1), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(allocation.Commit(kMemTempAlloc), nullptr);
}
}
