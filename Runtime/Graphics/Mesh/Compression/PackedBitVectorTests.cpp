/*
 * Checks the packed vectors at three levels: the values that come back from Pack and Unpack, the
 * exact bits and bytes stored, and the form written and read by the serializer. Vectors damaged by
 * hand, in bit size, item count or data length, have to be refused by Unpack. The last two tests
 * use the vectors through CompressedAnimationCurve, which keeps key times, rotations and slopes in
 * them and has to notice when their counts do not fit together.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Graphics/Mesh/Compression/CompressedAnimationCurve.h"
#include "Runtime/Graphics/Mesh/Compression/PackedBitVector.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::vector<float> UnpackAllFloats(const PackedBitVectorFloat& vector)
{
    // The filler of -99 makes an item that Unpack left out show up in comparisons. Chunks of one
    // float, one float apart, give a plain array.
    std::vector<float> out(vector.m_NumItems, -99.0f);
    EXPECT_TRUE(vector.Unpack(out.data(), 1, sizeof(float)));
    return out;
}

std::vector<float> QuatRoundTrip(const std::vector<float>& quaternion)
{
    PackedBitVectorQuat vector;
    vector.Pack(quaternion.data(), 1);
    EXPECT_EQ(4u, vector.m_Data.size());
    std::vector<float> out(4, 0.0f);
    EXPECT_TRUE(vector.Unpack(out.data()));
    return out;
}
}

TEST(PackedBitVectorFloat, EqualValuesStoreNothingAndReadAsStart)
{
    const float values[] = { 2.5f, 2.5f, 2.5f };
    PackedBitVectorFloat vector;
    // The requested 16 bits and the adjustment both give way, because equal values have no range
    // to divide.
    vector.Pack(values, 3, 0, 1, 16, true);
    EXPECT_EQ(0, vector.m_BitSize);
    EXPECT_TRUE(vector.m_Data.empty());
    EXPECT_EQ(2.5f, vector.m_Start);
    EXPECT_EQ(std::vector<float>(3, 2.5f), UnpackAllFloats(vector));
}

TEST(PackedBitVectorFloat, BitSizeIsCappedAt24)
{
    const float unit[] = { 0.0f, 1.0f };
    const float wide[] = { 0.0f, 1000.0f };
    struct Case
    {
        const float* values;
        int32_t requested;
        bool adjust;
        uint8_t stored;
    } const cases[] = {
        { unit, 30, false, 24 },
        { unit, 20, false, 20 },
        // ceil(log2(1000)) = 10 more bits.
        { wide, 16, true, 24 },
        { wide, 10, true, 20 },
    };
    for (const Case& c : cases)
    {
        PackedBitVectorFloat vector;
        vector.Pack(c.values, 2, 0, 1, c.requested, c.adjust);
        EXPECT_EQ(c.stored, vector.m_BitSize) << c.requested;
        EXPECT_EQ((2u * c.stored + 7) / 8, vector.m_Data.size());
        const std::vector<float> out = UnpackAllFloats(vector);
        // Both ends come back exactly at any of these sizes: code 0 is the start itself, and the
        // highest code times the step is the whole range.
        EXPECT_EQ(c.values[0], out[0]);
        EXPECT_EQ(c.values[1], out[1]);
    }
}

TEST(PackedBitVectorFloat, QuantisesClampsAndReadsInChunks)
{
    // 3 bits over [0, 7]: every whole number is exact, and 2.4 rounds to 2.
    const float values[] = { 0.0f, 7.0f, 2.4f, 5.0f, 1.0f, 6.0f };
    PackedBitVectorFloat vector;
    vector.Pack(values, 6, 0, 1, 3, false);
    ASSERT_EQ(3, vector.m_BitSize);
    EXPECT_EQ((std::vector<float>{ 0.0f, 7.0f, 2.0f, 5.0f, 1.0f, 6.0f }), UnpackAllFloats(vector));

    // From item 3 (bit 9, inside the second byte), one value per chunk,
    // chunks 8 bytes apart.
    float chunks[6] = { -1, -1, -1, -1, -1, -1 };
    // A stride of 8 bytes is two floats, so every second element must keep its -1. Items 3, 4 and
    // 5 are the last three, which is why asking for four from item 3 is refused further down.
    ASSERT_TRUE(vector.Unpack(chunks, 1, 8, 3, 3));
    EXPECT_EQ((std::vector<float>{ 5.0f, -1.0f, 1.0f, -1.0f, 6.0f, -1.0f }), std::vector<float>(chunks, chunks + 6));

    // A range past the items is refused.
    EXPECT_FALSE(vector.Unpack(chunks, 1, 4, 3, 4));
}

TEST(PackedBitVectorInt, StoresTheLargestValuesBits)
{
    const uint16_t zeros[] = { 0, 0, 0 };
    PackedBitVectorInt vector;
    vector.Pack(zeros, 3);
    EXPECT_EQ(0, vector.m_BitSize);
    EXPECT_TRUE(vector.m_Data.empty());
    // The nines show that Unpack still writes its zeros when the vector has no data to read.
    uint16_t out16[3] = { 9, 9, 9 };
    ASSERT_TRUE(vector.Unpack(out16));
    EXPECT_EQ((std::vector<uint16_t>{ 0, 0, 0 }), std::vector<uint16_t>(out16, out16 + 3));

    const uint32_t values[] = { 5, 0xFFFFFFFFu, 1, 0x80000000u };
    vector.Pack(values, 4);
    EXPECT_EQ(32, vector.m_BitSize);
    uint32_t out32[4] = {};
    ASSERT_TRUE(vector.Unpack(out32));
    EXPECT_EQ(std::vector<uint32_t>(values, values + 4), std::vector<uint32_t>(out32, out32 + 4));

    const uint16_t small[] = { 5, 2, 7, 1 };
    vector.Pack(small, 4);
    EXPECT_EQ(3, vector.m_BitSize);
    // 5 | 2 << 3 | 7 << 6 | 1 << 9, LSB first.
    ASSERT_EQ(2u, vector.m_Data.size());
    // The sum is 5 + 16 + 448 + 512 = 981, or 0x3D5, with the low byte first. The 7 starts at bit
    // 6 and so has its last bit in the second byte.
    EXPECT_EQ(0xD5, vector.m_Data[0]);
    EXPECT_EQ(0x03, vector.m_Data[1]);
}

TEST(PackedBitVector, StoredVectorsThatCannotBeReadAreCorrupt)
{
    PackedBitVectorFloat floats;
    const float values[] = { 0.0f, 1.0f, 0.5f };
    floats.Pack(values, 3, 0, 1, 8, false);
    PackedBitVectorInt ints;
    const uint32_t indices[] = { 1, 2, 3 };
    ints.Pack(indices, 3);
    // Room for 64 values covers the largest count that a case below sets.
    float floatOut[64];
    uint32_t intOut[64];

    struct Case
    {
        const char* name;
        void (*damage)(PackedBitVectorFloat&, PackedBitVectorInt&);
    } const cases[] = {
        { "float bit size 25", [](PackedBitVectorFloat& f, PackedBitVectorInt&) { f.m_BitSize = 25; } },
        { "float bit size 255", [](PackedBitVectorFloat& f, PackedBitVectorInt&) { f.m_BitSize = 255; } },
        { "float items beyond the data", [](PackedBitVectorFloat& f, PackedBitVectorInt&) { f.m_NumItems = 40; } },
        { "float data longer than the items", [](PackedBitVectorFloat& f, PackedBitVectorInt&) { f.m_Data.push_back(0); } },
        { "int bit size 33", [](PackedBitVectorFloat&, PackedBitVectorInt& i) { i.m_BitSize = 33; } },
        { "int items beyond the data", [](PackedBitVectorFloat&, PackedBitVectorInt& i) { i.m_NumItems = 64; } },
    };
    for (const Case& c : cases)
    {
        PackedBitVectorFloat f = floats;
        PackedBitVectorInt i = ints;
        c.damage(f, i);
        // A case damages one of the two vectors, so the expectation is that at least one refuses.
        // The integer vector is tried only if the floats unpack, which they do when they are
        // undamaged. 64 integers of 2 bits would need 16 bytes, for example, where the data has 1.
        EXPECT_FALSE(f.Unpack(floatOut, 1, sizeof(float)) && i.Unpack(intOut)) << c.name;
    }
    PackedBitVectorQuat quats;
    quats.m_NumItems = 2;
    // Two quaternions need 8 bytes, so 7 is one short.
    quats.m_Data.resize_initialized(7, 0);
    EXPECT_FALSE(quats.Unpack(floatOut));
}

TEST(PackedBitVectorQuat, KeepsTheLargestComponentsSign)
{
    const std::vector<float> negativeW = { 0.1f, -0.2f, 0.3f, -0.927f };
    const std::vector<float> out = QuatRoundTrip(negativeW);
    // Here w is the largest and is not stored, so its minus sign can come only from the header.
    // The tolerance below fits the coarsest component: 9 bits over the span from -1 to 1 have
    // steps of 2 / 511, about 0.004.
    EXPECT_LT(out[3], 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(negativeW[i], out[i], 0.005f) << i;

    // Ties go to the lower index: x stays the omitted one, sign included.
    const std::vector<float> tie = QuatRoundTrip({ -0.5f, 0.5f, 0.5f, 0.5f });
    EXPECT_NEAR(-0.5f, tie[0], 0.005f);
}

TEST(PackedBitVectorQuat, ExtremeCodesDecodeMinusOneAndOneExactly)
{
    // Largest x: y takes 9 bits, z and w 10; header 0 then all-ones codes.
    PackedBitVectorQuat vector;
    vector.m_NumItems = 1;
    vector.m_Data.resize_initialized(4, 0);
    // The header fills bits 0 to 2, y bits 3 to 11, z bits 12 to 21 and w bits 22 to 31, which
    // uses up the 32 bits. The loop below stores them low byte first.
    const uint32_t ones = 0u | (0x1FFu << 3) | (0x3FFu << 12) | (0x3FFu << 22);
    for (int i = 0; i < 4; ++i)
        vector.m_Data[i] = uint8_t(ones >> (8 * i));
    float out[4];
    ASSERT_TRUE(vector.Unpack(out));
    EXPECT_EQ(1.0f, out[1]);
    EXPECT_EQ(1.0f, out[2]);
    EXPECT_EQ(1.0f, out[3]);
    // Beyond the unit sphere the omitted component is 0, not NaN.
    EXPECT_EQ(0.0f, out[0]);

    // Header 2 names z with a clear sign bit, and the remaining bits are the zero codes of x, y
    // and w, which must decode to exactly -1.
    const uint32_t zeros = 2u;  // largest z: w takes 9 bits
    for (int i = 0; i < 4; ++i)
        vector.m_Data[i] = uint8_t(zeros >> (8 * i));
    ASSERT_TRUE(vector.Unpack(out));
    EXPECT_EQ(-1.0f, out[0]);
    EXPECT_EQ(-1.0f, out[1]);
    EXPECT_EQ(-1.0f, out[3]);
}

TEST(PackedBitVector, StoredFormHasItsFieldsAndPadding)
{
    PackedBitVectorInt ints;
    const uint16_t values[] = { 1, 2, 3 };
    // The largest value 3 needs 2 bits, so the three values pack into 1 + (2 << 2) + (3 << 4) =
    // 57, the single byte 0x39 in the expected data.
    ints.Pack(values, 3);
    const Bytes bytes = WriteValue(ints);
    // count, byte array (4 + 1 byte, padded), bit size (padded).
    const Bytes expected = { 3, 0, 0, 0, 1, 0, 0, 0, 0x39, 0, 0, 0, 2, 0, 0, 0 };
    EXPECT_EQ(expected, bytes);

    PackedBitVectorFloat floats;
    const float samples[] = { -1.0f, 3.0f, 0.25f, 2.0f };
    floats.Pack(samples, 4, 0, 1, 10, false);
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(floats, "Base", "PackedBitVector");
    // This is the stored order, in which m_Data comes before m_BitSize although the class declares
    // them the other way round.
    const char* const names[] = { "m_NumItems", "m_Range", "m_Start", "m_Data", "m_BitSize" };
    TypeTreeIterator child = tree.Root().Children();
    for (const char* name : names)
    {
        ASSERT_FALSE(child.IsNull()) << name;
        EXPECT_STREQ(name, child.Name());
        child = child.Next();
    }
    EXPECT_NE(0u, tree.Root().FindChild("m_Data").GetNode().m_MetaFlag & kMetaAlignBytes);
    EXPECT_NE(0u, tree.Root().FindChild("m_BitSize").GetNode().m_MetaFlag & kMetaAlignBytes);

    // Two readers get the same bytes, one of them together with the type tree generated above, and
    // both must give back the same fields and values.
    const Bytes stored = WriteValue(floats);
    const auto check = [&](const PackedBitVectorFloat& read) {
        EXPECT_EQ(floats.m_NumItems, read.m_NumItems);
        EXPECT_EQ(floats.m_Range, read.m_Range);
        EXPECT_EQ(floats.m_Start, read.m_Start);
        EXPECT_EQ(floats.m_BitSize, read.m_BitSize);
        EXPECT_EQ(UnpackAllFloats(floats), UnpackAllFloats(read));
    };
    PackedBitVectorFloat streamed;
    ReadValue<StreamedReader>(stored, streamed);
    check(streamed);
    PackedBitVectorFloat safe;
    SafeReadObject(tree, stored, safe, "PackedBitVector");
    check(safe);
}

TEST(CompressedAnimationCurve, StoresTicksSlopesAndModes)
{
    const auto key = [](float time, float inSlope, float outSlope) {
        KeyframeTpl<Quaternionf> k;
        k.time = time;
        k.value = Quaternionf(0.0f, 0.6f, 0.0f, 0.8f);
        k.inSlope = Quaternionf(inSlope, 0.0f, 0.0f, 0.0f);
        k.outSlope = Quaternionf(outSlope, 0.0f, 0.0f, 0.0f);
        return k;
    };
    struct Case
    {
        const char* name;
        float firstOutSlope;
        // Two keys with four slope components make 8 items when only in-slopes are stored, and 16
        // when out-slopes follow. NaN equals nothing, so a key holding it counts as different and
        // needs both sets.
        uint32_t slopeItems;
    } const cases[] = {
        { "every out-slope equals its in-slope", 0.0f, 8 },
        { "one out-slope differs", 1.0f, 16 },
        { "an out-slope holds NaN", std::numeric_limits<float>::quiet_NaN(), 16 },
    };
    for (const Case& c : cases)
    {
        AnimationCurveQuat curve;
        const KeyframeTpl<Quaternionf> keys[] = { key(-0.5f, 0.0f, c.firstOutSlope), key(0.25f, 0.5f, 0.5f) };
        curve.Assign(keys, keys + 2);
        curve.SetPreInfinity(1);
        curve.SetPostInfinity(2);
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(curve, core::string("root/arm"));
        EXPECT_EQ(6, compressed.m_Slopes.m_BitSize) << c.name;
        EXPECT_EQ(c.slopeItems, compressed.m_Slopes.m_NumItems) << c.name;
        // Ticks from min(0, first time) = -0.5: 0 and 75 hundredths.
        uint32_t deltas[2];
        ASSERT_TRUE(compressed.m_Times.Unpack(deltas));
        EXPECT_EQ(0u, deltas[0]);
        EXPECT_EQ(75u, deltas[1]);

        AnimationCurveQuat decoded;
        core::string path;
        ASSERT_TRUE(compressed.DecompressQuatCurve(decoded, path));
        EXPECT_STREQ("root/arm", path.c_str());
        ASSERT_EQ(2, decoded.GetKeyCount());
        // Times come back counted from the first key: 75 hundredths give 0.75 for the key that was
        // set at 0.25, so the starting time of -0.5 is not restored.
        EXPECT_FLOAT_EQ(0.75f, decoded.GetKey(1).time);
        EXPECT_EQ(1, decoded.GetPreInfinity());
        EXPECT_EQ(2, decoded.GetPostInfinity());
        EXPECT_NEAR(0.6f, decoded.GetKey(1).value.y, 0.005f);
        // Without stored out-slopes a key's out-slope repeats its in-slope.
        if (!std::isnan(c.firstOutSlope))
        {
            // With 6 bits, a slope range of 1 has steps of 1 / 63, about 0.016, and rounding errs
            // by half a step. The NaN case is left out because NaN is not near any value.
            EXPECT_NEAR(c.firstOutSlope, decoded.GetKey(0).outSlope.x, 0.02f) << c.name;
        }
    }
}

TEST(CompressedAnimationCurve, RefusesKeysTheVectorsCannotHold)
{
    AnimationCurveQuat curve;
    const KeyframeTpl<Quaternionf> keys[] = { KeyframeTpl<Quaternionf>(0.0f, Quaternionf()), KeyframeTpl<Quaternionf>(1.0f, Quaternionf()) };
    curve.Assign(keys, keys + 2);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve, core::string("p"));
    // An emptied vector is still valid by itself, with no items and no bytes, so the refusal has
    // to come from comparing its count with the two keys.
    compressed.m_Slopes.Clear();
    AnimationCurveQuat decoded;
    core::string path;
    LogCapture log;
    EXPECT_FALSE(compressed.DecompressQuatCurve(decoded, path));
    log.ExpectMessage("Corrupt compressed rotation curve 'p'", kLogTypeError);
    // The refused curve must add no keys to the target.
    EXPECT_EQ(0, decoded.GetKeyCount());
}
