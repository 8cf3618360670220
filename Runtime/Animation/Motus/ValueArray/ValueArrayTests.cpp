/*
 * Checks value arrays, their layouts, masks and weights: how they are laid out in memory, and what
 * the copy, map, search and blob operations do with them. The tests take their records from the
 * shared fixture, and Fill gives the arrays recognisable numbers, so an expected value shows which
 * array and element it came from. Many expectations rest on the two-of-each-kind layout and on the
 * seeds 1 and 5 for source and destination.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/Animation/Motus/Memory/BlobCopy.h"
#include "Runtime/Animation/Motus/Memory/InPlaceAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayTestSupport.h"

namespace ValueArrayTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;
using ValueArrayTestSupport::ExpectSameValues;

namespace
{
class MotusValueArray : public ValueArrayTestSupport::ValueArrayFixture
{
protected:
    // Two of every kind, a trigger among the bools, and entries of types no
    // array holds.
    ValueArrayConstant& MixedLayout()
    {
        // The second half repeats the six kinds, so each array gets indices 0 and 1; the trigger
        // with id 12 is element 1 of the bool array. The last three entries must add nothing to
        // any count.
        return Layout({ { 1, kPositionType }, { 2, kQuaternionType }, { 3, kScaleType }, { 4, kFloatType }, { 5, kIntType },
            { 6, kBoolType }, { 7, kPositionType }, { 8, kQuaternionType }, { 9, kScaleType }, { 10, kFloatType },
            { 11, kIntType }, { 12, kTriggerType }, { 13, 2 }, { 14, 5 }, { 15, kNoneType } });
    }

    // Every element distinct, from seed.
    static void Fill(ValueArray& values, float seed)
    {
        // Element i starts at seed + i and its components step by 0.25, so seed 1 gives 1, 1.25,
        // 1.5, 1.75 and then 2, 2.25, 2.5, 2.75. The three vector arrays receive the same numbers;
        // they differ by element, not by kind.
        const auto fillVectors = [&](ValueSpan<float4> span) {
            for (uint32_t i = 0; i < span.count; ++i)
                span[i] = float4{ seed + i, seed + i + 0.25f, seed + i + 0.5f, seed + i + 0.75f };
        };
        fillVectors(PositionValues(values));
        fillVectors(QuaternionValues(values));
        fillVectors(ScaleValues(values));
        // Seed 1 gives floats 10 and 11 and ints 100 and 101; seed 5 gives 50 and 51, 500 and 501.
        for (uint32_t i = 0; i < values.m_FloatCount; ++i)
            values.m_FloatValues.Get()[i] = seed * 10 + i;
        for (uint32_t i = 0; i < values.m_IntCount; ++i)
            values.m_IntValues.Get()[i] = int32_t(seed * 100) + int32_t(i);
        // Bools do not depend on the seed: they are 1, 2 and so on in every filled array, which
        // matters to tests that must tell source from destination.
        for (uint32_t i = 0; i < values.m_BoolCount; ++i)
            values.m_BoolValues.Get()[i] = uint8_t(1 + i);
    }
};

uintptr_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}
}

TEST_F(MotusValueArray, EmptyLayoutHasSixNullArraysAndEveryOperationLeavesIt)
{
    ValueArrayConstant& empty = Layout({});
    EXPECT_TRUE(empty.m_ValueArray.IsNull());
    ValueArray& a = Values(empty);
    ValueArray& b = Values(empty);
    const auto expectNull = [](const ValueArray& values) {
        EXPECT_TRUE(values.m_PositionValues.IsNull() && values.m_QuaternionValues.IsNull() && values.m_ScaleValues.IsNull());
        EXPECT_TRUE(values.m_FloatValues.IsNull() && values.m_IntValues.IsNull() && values.m_BoolValues.IsNull());
        EXPECT_EQ(0u, values.m_PositionCount + values.m_QuaternionCount + values.m_ScaleCount + values.m_FloatCount + values.m_IntCount + values.m_BoolCount);
    };
    expectNull(a);
    // The flags are requested as 1, yet there is no element to set, so the fill itself is also
    // tried on null arrays.
    ValueArrayMask& mask = Mask(empty, 1);
    ValueArrayWeight& weights = Weights(empty);
    // None of these calls has an element to work on; what is tested is that they accept null
    // arrays and leave the destination's pointers and counts at zero.
    CopyValueArray(a, b);
    CopyValueArrayMasked(a, b, mask);
    AccumulateValueArray(b, weights, mask, a, mask, 0.5f);
    FinishValueArrayBlend(b, mask, weights, &a);
    BlendValueArrayLayer(a, a, mask, false, b, mask, 0.5f);
    SubtractValueArray(a, b, mask);
    AddValueArrayAdditive(a, a, b, mask, 1.0f);
    expectNull(b);
    EXPECT_TRUE(mask.m_PositionValues.IsNull() && mask.m_IntValues.IsNull());
}

// One 64-aligned block: the record, then the arrays in order, each at its
// alignment with no gap, starting at their defaults.
TEST_F(MotusValueArray, CreateCarvesOneBlockWithTheDefaults)
{
    ValueArray& values = Values(MixedLayout());
    EXPECT_EQ(0u, AddressOf(&values) % 64);
    EXPECT_EQ(2u, values.m_PositionCount);
    EXPECT_EQ(2u, values.m_QuaternionCount);
    EXPECT_EQ(2u, values.m_ScaleCount);
    EXPECT_EQ(2u, values.m_FloatCount);
    EXPECT_EQ(2u, values.m_IntCount);
    EXPECT_EQ(2u, values.m_BoolCount);
    const uintptr_t start = AddressOf(&values);
    // Two 16-byte vectors make each of the first three arrays 32 bytes long, giving offsets 32, 64
    // and 96. Two 4-byte floats and two 4-byte ints then give 104 and 112. Any padding or change
    // of order would shift these numbers.
    EXPECT_EQ(start + sizeof(ValueArray), AddressOf(values.m_PositionValues.Get()));
    EXPECT_EQ(start + sizeof(ValueArray) + 32, AddressOf(values.m_QuaternionValues.Get()));
    EXPECT_EQ(start + sizeof(ValueArray) + 64, AddressOf(values.m_ScaleValues.Get()));
    EXPECT_EQ(start + sizeof(ValueArray) + 96, AddressOf(values.m_FloatValues.Get()));
    EXPECT_EQ(start + sizeof(ValueArray) + 104, AddressOf(values.m_IntValues.Get()));
    EXPECT_EQ(start + sizeof(ValueArray) + 112, AddressOf(values.m_BoolValues.Get()));
    for (uint32_t i = 0; i < 2; ++i)
    {
        // The tolerance is 0, so defaults must match exactly: zero position, identity quaternion
        // with w 1, and unit scale whose unused fourth component is 0.
        ExpectNear4(float4{ 0, 0, 0, 0 }, values.m_PositionValues.Get()[i], 0.0f);
        ExpectNear4(float4{ 0, 0, 0, 1 }, values.m_QuaternionValues.Get()[i], 0.0f);
        ExpectNear4(float4{ 1, 1, 1, 0 }, values.m_ScaleValues.Get()[i], 0.0f);
        EXPECT_EQ(0.0f, values.m_FloatValues.Get()[i]);
        EXPECT_EQ(0, values.m_IntValues.Get()[i]);
        EXPECT_EQ(0, values.m_BoolValues.Get()[i]);
    }
}

TEST_F(MotusValueArray, CopyTakesTheCommonPrefixOfEachArray)
{
    ValueArrayConstant& wide = MixedLayout();
    // One value of four kinds and no scale or int, so the common prefix is 1 in four arrays and 0
    // in the other two.
    ValueArrayConstant& narrow = Layout({ { 1, kPositionType }, { 2, kQuaternionType }, { 4, kFloatType }, { 6, kBoolType } });
    struct Case { const char* name; bool wideSource; };
    for (const Case& c : { Case{ "wide into narrow", true }, Case{ "narrow into wide", false } })
    {
        SCOPED_TRACE(c.name);
        ValueArray& source = Values(c.wideSource ? wide : narrow);
        ValueArray& destination = Values(c.wideSource ? narrow : wide);
        Fill(source, 1.0f);
        Fill(destination, 5.0f);
        CopyValueArray(source, destination);
        // Elements below copied must equal the source's and those above must not. Where the source
        // has no element i, its element 0 stands in for the comparison: in the narrow into wide
        // case position 1 still starts at 6, which differs from the source's 1.
        const auto expectPrefix = [](auto from, auto to, uint32_t copied, const char* kind) {
            for (uint32_t i = 0; i < to.count; ++i)
            {
                const bool fromSource = i < copied;
                EXPECT_EQ(fromSource, memcmp(&to[i], &from[i < from.count ? i : 0], sizeof(to[i])) == 0) << kind << " " << i;
            }
        };
        expectPrefix(PositionValues(source), PositionValues(destination), 1, "position");
        expectPrefix(QuaternionValues(source), QuaternionValues(destination), 1, "quaternion");
        expectPrefix(FloatValues(source), FloatValues(destination), 1, "float");
        expectPrefix(BoolValues(source), BoolValues(destination), 1, "bool");
        // The narrow layout has no scales or ints: nothing is copied there.
        if (!c.wideSource)
        {
            // Both values are what Fill wrote with seed 5: 5 for the first scale and 5 * 100 for
            // the first int.
            EXPECT_EQ(5.0f, destination.m_ScaleValues.Get()[0][0]);
            EXPECT_EQ(500, destination.m_IntValues.Get()[0]);
        }
    }
}

TEST_F(MotusValueArray, MaskedCopyTakesFlaggedValuesAndLeavesBools)
{
    ValueArrayConstant& layout = MixedLayout();
    ValueArray& source = Values(layout);
    ValueArray& destination = Values(layout);
    Fill(source, 1.0f);
    Fill(destination, 5.0f);
    // Fill gives both arrays the same bools, so a copied bool would go unnoticed; 9 occurs nowhere
    // in the source and shows that the element was left alone.
    destination.m_BoolValues.Get()[0] = 9;
    ValueArrayMask& mask = Mask(layout, 0);
    // One flag per array, at alternating elements, so each array holds both a value to take and a
    // value to keep.
    mask.m_PositionValues.Get()[1] = 1;
    mask.m_QuaternionValues.Get()[0] = 1;
    mask.m_ScaleValues.Get()[1] = 1;
    mask.m_FloatValues.Get()[0] = 1;
    mask.m_IntValues.Get()[1] = 1;
    CopyValueArrayMasked(source, destination, mask);
    // Source elements start at 1 and 2, destination elements at 5 and 6. Position 0 is unflagged
    // and keeps 5, position 1 is flagged and becomes 2; the floats end as 10 and 51, the ints as
    // 500 and 101.
    EXPECT_EQ(5.0f, destination.m_PositionValues.Get()[0][0]);
    EXPECT_EQ(2.0f, destination.m_PositionValues.Get()[1][0]);
    EXPECT_EQ(1.0f, destination.m_QuaternionValues.Get()[0][0]);
    EXPECT_EQ(6.0f, destination.m_QuaternionValues.Get()[1][0]);
    EXPECT_EQ(2.0f, destination.m_ScaleValues.Get()[1][0]);
    EXPECT_EQ(10.0f, destination.m_FloatValues.Get()[0]);
    EXPECT_EQ(51.0f, destination.m_FloatValues.Get()[1]);
    EXPECT_EQ(500, destination.m_IntValues.Get()[0]);
    EXPECT_EQ(101, destination.m_IntValues.Get()[1]);
    EXPECT_EQ(9, destination.m_BoolValues.Get()[0]);
}

// Source layout: float a, int b, trigger c, position d. Destination layout:
// position d, trigger c, float x, int b, float a. Each form gets the same
// pairing in its own indexing (the first also offers x the int, a type
// mismatch); map values outside the other layout and indices outside the
// arrays pair nothing.
TEST_F(MotusValueArray, CopyByMapPairsEntriesOfTheSameType)
{
    ValueArrayConstant& from = Layout({ { 100, kFloatType }, { 200, kIntType }, { 300, kTriggerType }, { 400, kPositionType } });
    // The float with id 500 comes before the one with id 100, so float a is element 0 in the
    // source but element 1 here. A copy that ignored the entries' m_Index would write to the wrong
    // float.
    ValueArrayConstant& to = Layout({ { 400, kPositionType }, { 300, kTriggerType }, { 500, kFloatType }, { 200, kIntType }, { 100, kFloatType } });
    // Destination entry -> source entry.
    const int32_t byDestination[] = { 3, 2, 1, 1, 0 };
    // Source entry -> destination entry.
    const int32_t bySource[] = { 4, 3, 1, 0 };
    struct Case { const char* name; const int32_t* map; ValueMapIndexing indexing; };
    const Case cases[] = {
        { "indexed by the destination", byDestination, kMapIndexedByDestination },
        { "indexed by the source", bySource, kMapIndexedBySource },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fresh records for each case, so the second form cannot pass on values the first one
        // copied.
        ValueArray& source = Values(from);
        ValueArray& destination = Values(to);
        source.m_FloatValues.Get()[0] = 1.5f;
        source.m_IntValues.Get()[0] = 42;
        source.m_BoolValues.Get()[0] = 1;
        source.m_PositionValues.Get()[0] = float4{ 1, 2, 3, 4 };
        CopyValueArrayByMap(from, source, to, destination, c.map, c.indexing);
        ExpectNear4(float4{ 1, 2, 3, 4 }, destination.m_PositionValues.Get()[0], 0.0f);
        // The trigger's value travels through the bool array, where it is element 0 on both sides.
        EXPECT_EQ(1, destination.m_BoolValues.Get()[0]);
        // Float 0 belongs to id 500, which has no partner of its type, so it keeps the default;
        // the source's 1.5 arrives in float 1.
        EXPECT_EQ(0.0f, destination.m_FloatValues.Get()[0]);
        EXPECT_EQ(1.5f, destination.m_FloatValues.Get()[1]);
        EXPECT_EQ(42, destination.m_IntValues.Get()[0]);
    }

    ValueArrayConstant& damaged = Layout({ { 100, kFloatType }, { 200, kIntType } });
    // The layout has a single int, so index 7 lies outside the int array although the entry itself
    // is a valid map target.
    damaged.m_ValueArray.Get()[1].m_Index = 7;
    ValueArray& source = Values(damaged);
    ValueArray& destination = Values(to);
    source.m_IntValues.Get()[0] = 42;
    // The source has two entries: 5, -2 and 9 fall outside them on either side. Destination entry
    // 3 does reach source entry 1, the int whose index was damaged, and entry 4 pairs the floats
    // normally.
    const int32_t outside[] = { 5, -2, 9, 1, 0 };
    CopyValueArrayByMap(damaged, source, to, destination, outside, kMapIndexedByDestination);
    // Still the default, not 42: the bad index is neither followed nor replaced by element 0.
    EXPECT_EQ(0, destination.m_IntValues.Get()[0]);
}

TEST_F(MotusValueArray, FindValueIndexGivesTheFirstEntryOfAnId)
{
    // Id 7 occurs at entries 0 and 2 with different types; the search goes by id alone and must
    // stop at the first.
    ValueArrayConstant& layout = Layout({ { 7, kFloatType }, { 9, kIntType }, { 7, kBoolType } });
    ValueArrayConstant& empty = Layout({});
    struct Case { const ValueArrayConstant* constant; uint32_t id; int32_t index; };
    const Case cases[] = {
        { nullptr, 7, -1 },
        { &empty, 0, -1 },
        { &layout, 7, 0 },
        { &layout, 9, 1 },
        { &layout, 8, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, FindValueIndex(c.constant, c.id)) << "id " << c.id;
}

TEST_F(MotusValueArray, ConstantsAreCreatedAndCopiedEntryByEntry)
{
    ValueArrayConstant* created = CreateValueArrayConstant(kIntType, 3, m_Allocator);
    ASSERT_NE(nullptr, created);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const ValueConstant& entry = created->m_ValueArray.Get()[i];
        EXPECT_EQ(0u, entry.m_ID);
        EXPECT_EQ(uint32_t(kIntType), entry.m_Type);
        // Each new entry's index is its own position, 0 to 2 here, which already suits a layout of
        // one single type.
        EXPECT_EQ(i, entry.m_Index);
    }
    // Entry 1 is among the two copied below, so the comparison covers an id that differs from the
    // initial 0.
    created->m_ValueArray.Get()[1].m_ID = 55;
    ValueArrayConstant* copy = CopyValueArrayConstant(*created, 2, m_Allocator);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(2u, copy->m_Count);
    EXPECT_EQ(0, memcmp(created->m_ValueArray.Get(), copy->m_ValueArray.Get(), 2 * sizeof(ValueConstant)));
    // The source holds three entries; asking for four yields null instead of a copy with an
    // unfilled entry.
    EXPECT_EQ(nullptr, CopyValueArrayConstant(*created, 4, m_Allocator));
    // These layouts were made without the fixture's builder and are in none of its lists, so the
    // test frees them itself.
    DestroyValueArrayConstant(copy, m_Allocator);
    DestroyValueArrayConstant(created, m_Allocator);
    DestroyValueArrayConstant(nullptr, m_Allocator);
}

// The weight block holds position, quaternion, scale, float, int weights;
// the record lists the ints before the floats.
TEST_F(MotusValueArray, MaskAndWeightRecordsHoldOneBlockEach)
{
    ValueArrayConstant& layout = MixedLayout();
    ValueArrayWeight& weights = Weights(layout);
    const float* block = weights.m_PositionValues.Get();
    // Two positions, two quaternions and two scales come first, which puts the floats at element 6
    // and the ints at 8.
    EXPECT_EQ(block + 6, weights.m_FloatValues.Get());
    EXPECT_EQ(block + 8, weights.m_IntValues.Get());
    SetValueArrayWeight(weights, 0.5f);
    // Walking all ten weights from the first position works only because the five arrays lie back
    // to back in one block.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(0.5f, block[i]);

    ValueArrayMask& mask = Mask(layout, 0);
    const uint8_t* flags = mask.m_PositionValues.Get();
    EXPECT_EQ(flags + 8, mask.m_IntValues.Get());
    // This is flag 7 of the block. After the inversion it is the only 0 among ten flags.
    mask.m_FloatValues.Get()[1] = 1;
    InvertValueArrayMask(mask);
    EXPECT_EQ(0, mask.m_FloatValues.Get()[1]);
    EXPECT_EQ(1, mask.m_FloatValues.Get()[0]);
    ValueArrayMask& other = Mask(layout, 0);
    // Int 0 is flag 8 of the block. The mask also has 1 there, so 1 & 1 leaves that flag alone set
    // and the other nine become 0.
    other.m_IntValues.Get()[0] = 1;
    AndValueArrayMask(mask, other);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i == 8 ? 1 : 0, flags[i]) << i;
    ClearValueArrayMask(mask);
    EXPECT_EQ(0, flags[8]);
}

// The copy through the blob writer is one block whose offsets all point
// inside it; into a buffer too small the copy is refused with its length.
TEST_F(MotusValueArray, CopyByValueRestoresIntoAnInPlaceBuffer)
{
    ValueArray& original = Values(MixedLayout());
    Fill(original, 3.0f);
    // Larger than the record and its 114 bytes of elements, so this copy must fit; the second
    // buffer below must not.
    alignas(16) char buffer[512];
    motus::memory::InPlaceAllocator inPlace(buffer, sizeof(buffer));
    size_t byteSize = 0;
    ValueArray* copy = motus::memory::CopyBlobByValue(original, inPlace, byteSize);
    // The copy has to start at the buffer's first byte. The assertion stops the test before a null
    // or misplaced copy is read.
    ASSERT_EQ(static_cast<void*>(buffer), static_cast<void*>(copy));
    // Six 16-byte vectors, four 4-byte numbers and two bool bytes: 96 + 16 + 2 = 114 bytes after
    // the record.
    EXPECT_EQ(sizeof(ValueArray) + 6 * 16 + 4 * 4 + 2, byteSize);
    // The first and the last array of the block are checked; an offset still leading to the
    // original's memory would fall outside the buffer.
    for (const void* array : { static_cast<const void*>(copy->m_PositionValues.Get()), static_cast<const void*>(copy->m_BoolValues.Get()) })
    {
        EXPECT_GE(AddressOf(array), AddressOf(buffer));
        EXPECT_LT(AddressOf(array), AddressOf(buffer) + byteSize);
    }
    ExpectSameValues(original, *copy);

    alignas(16) char small[64];
    motus::memory::InPlaceAllocator tooSmall(small, sizeof(small));
    // 64 bytes cannot hold even the 114 bytes of elements. The result is null, and byteSize still
    // tells how much room the copy needs.
    EXPECT_EQ(nullptr, motus::memory::CopyBlobByValue(original, tooSmall, byteSize));
    EXPECT_EQ(sizeof(ValueArray) + 6 * 16 + 4 * 4 + 2, byteSize);
}
}
