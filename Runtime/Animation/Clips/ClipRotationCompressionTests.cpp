// The clip's rotation curves packed and unpacked: key times in hundredths,
// the largest quaternion component's index and sign, shared or separate
// slopes, and the empty curve.
#include <limits>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Animation/Clips/ClipRotationCompression.h"

namespace
{
const float kPackedInfinity = std::numeric_limits<float>::infinity();

// Builds a single curve with one key per time, and the same value and slopes at every key, so a
// test varies only what it passes in.
RotationCurves CurveOf(const std::vector<float>& times, Quaternionf value, Quaternionf in, Quaternionf out)
{
    std::vector<KeyframeTpl<Quaternionf> > keys;
    for (float time : times)
    {
        KeyframeTpl<Quaternionf> key;
        key.time = time;
        key.value = value;
        key.inSlope = in;
        key.outSlope = out;
        keys.push_back(key);
    }
    RotationCurves curves(1);
    curves[0].curve.Assign(keys.data(), keys.data() + keys.size());
    curves[0].path = "hip";
    return curves;
}

TEST(ClipRotationCompression, KeyTimesAreHundredthsFromZeroOrTheFirstNegativeKey)
{
    // Traced for the first case: 0, 0.5 and 1 s are 0, 50 and 100 hundredths, stored as the steps
    // 0, 50 and 50. The largest step, 50, fits in 6 bits, and 3 x 6 = 18 bits take 3 bytes. A clip
    // from -0.5 s packs to the same data and so decodes half a second later. 0.019 s is cut down
    // to 1 hundredth, not rounded to 2.
    struct Case { std::vector<float> times; std::vector<uint32_t> differences; uint8_t bitSize; size_t bytes; std::vector<float> decoded; };
    const Case cases[] = {
        { { 0.0f, 0.5f, 1.0f }, { 0, 50, 50 }, 6, 3, { 0.0f, 0.5f, 1.0f } },
        { { -0.5f, 0.0f, 0.5f }, { 0, 50, 50 }, 6, 3, { 0.0f, 0.5f, 1.0f } },
        { { 0.019f }, { 1 }, 1, 1, { 0.01f } },
    };
    const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.times[0]);
        CompressedRotationCurves packed;
        CompressRotationCurves(CurveOf(c.times, identity, identity, identity), packed, "clip", 0);
        ASSERT_EQ(1u, packed.size());
        // Unpack gets a bare pointer, so the vector must already have room for one entry per key.
        std::vector<uint32_t> differences(c.times.size());
        ASSERT_TRUE(packed[0].m_Times.Unpack(differences.data()));
        EXPECT_EQ(c.differences, differences);
        EXPECT_EQ(c.bitSize, packed[0].m_Times.m_BitSize);
        EXPECT_EQ(c.bytes, packed[0].m_Times.m_Data.size());
        RotationCurves curves;
        DecompressRotationCurves(packed, curves);
        ASSERT_EQ(1u, curves.size());
        EXPECT_EQ("hip", curves[0].path);
        ASSERT_EQ(int(c.decoded.size()), curves[0].curve.GetKeyCount());
        for (size_t i = 0; i < c.decoded.size(); ++i)
            EXPECT_EQ(c.decoded[i], curves[0].curve.GetKey(int(i)).time) << i;
    }
}

TEST(ClipRotationCompression, AQuaternionKeepsItsLargestComponentsIndexAndSign)
{
    // The low two bits of the header hold the index of the largest component and the third bit its
    // negative sign, so w = -1 gives 3 | 4 = 7. When all four components are equal, the first one
    // wins and the index is 0.
    struct Case { Quaternionf value; uint8_t header; };
    const Case cases[] = {
        { Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), 3 },
        { Quaternionf(0.0f, 0.0f, 0.0f, -1.0f), 3 | 4 },
        { Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 0 },
    };
    for (const Case& c : cases)
    {
        CompressedRotationCurves packed;
        CompressRotationCurves(CurveOf({ 0.0f }, c.value, c.value, c.value), packed, "clip", 0);
        // One key takes 32 bits, and the three header bits are the lowest of the first byte.
        ASSERT_EQ(4u, packed[0].m_Values.m_Data.size());
        EXPECT_EQ(c.header, packed[0].m_Values.m_Data[0] & 7) << c.header;
        RotationCurves curves;
        DecompressRotationCurves(packed, curves);
        const Quaternionf decoded = curves[0].curve.GetKey(0).value;
        // Packing loses precision, hence the tolerance. Comparing w with its sign also shows that
        // -1 does not come back as the equivalent rotation with +1.
        EXPECT_NEAR(c.value.x, decoded.x, 0.003f);
        EXPECT_NEAR(c.value.w, decoded.w, 0.003f);
    }
}

TEST(ClipRotationCompression, SlopesAreSharedUnlessAnOutSlopeDiffers)
{
    const Quaternionf value(0.0f, 0.0f, 0.0f, 1.0f);
    const Quaternionf slope(0.25f, 0.25f, 0.25f, 0.25f);
    CompressedRotationCurves packed;
    RotationCurves same = CurveOf({ 0.0f, 1.0f }, value, slope, slope);
    CompressRotationCurves(same, packed, "clip", 0);
    // Two keys with four components each make 8 items when the in slopes serve as out slopes too.
    EXPECT_EQ(8u, packed[0].m_Slopes.m_NumItems);
    // One value throughout: no bits, the value as the start.
    EXPECT_EQ(0, packed[0].m_Slopes.m_BitSize);
    EXPECT_EQ(0.0f, packed[0].m_Slopes.m_Range);
    EXPECT_EQ(0.25f, packed[0].m_Slopes.m_Start);
    EXPECT_TRUE(packed[0].m_Slopes.m_Data.empty());

    RotationCurves changed = same;
    std::vector<KeyframeTpl<Quaternionf> > keys = { changed[0].curve.GetKey(0), changed[0].curve.GetKey(1) };
    // A single differing component on a single key is enough to store the out slopes of every key:
    // 2 keys x 4 components x 2 sets = 16 items.
    keys[1].outSlope.z = -0.25f;
    changed[0].curve.Assign(keys.data(), keys.data() + 2);
    // The vector is reused on purpose: the call replaces the records of the earlier one.
    CompressRotationCurves(changed, packed, "clip", 0);
    EXPECT_EQ(16u, packed[0].m_Slopes.m_NumItems);
    RotationCurves curves;
    DecompressRotationCurves(packed, curves);
    // The opposite signs show that the in and out slopes return to their own sides.
    EXPECT_NEAR(-0.25f, curves[0].curve.GetKey(1).outSlope.z, 0.01f);
    EXPECT_NEAR(0.25f, curves[0].curve.GetKey(1).inSlope.z, 0.01f);
}

TEST(ClipRotationCompression, ACurveWithoutKeysPacksEmptyVectors)
{
    CompressedRotationCurves packed;
    RotationCurves empty(1);
    CompressRotationCurves(empty, packed, "clip", 0);
    const CompressedAnimationCurve& curve = packed[0];
    EXPECT_EQ(0u, curve.m_Times.m_NumItems);
    EXPECT_EQ(0, curve.m_Times.m_BitSize);
    EXPECT_TRUE(curve.m_Times.m_Data.empty());
    EXPECT_EQ(0u, curve.m_Values.m_NumItems);
    EXPECT_TRUE(curve.m_Values.m_Data.empty());
    EXPECT_EQ(0u, curve.m_Slopes.m_NumItems);
    // These match a minimum and maximum search that saw no values: the minimum is still +infinity,
    // and the range is -infinity minus +infinity. The bit size stays at 6 although no data
    // follows.
    EXPECT_EQ(-kPackedInfinity, curve.m_Slopes.m_Range);
    EXPECT_EQ(kPackedInfinity, curve.m_Slopes.m_Start);
    EXPECT_EQ(6, curve.m_Slopes.m_BitSize);
    EXPECT_TRUE(curve.m_Slopes.m_Data.empty());
    RotationCurves curves;
    DecompressRotationCurves(packed, curves);
    // A curve without keys still has its record, so the curve count survives the round trip.
    ASSERT_EQ(1u, curves.size());
    EXPECT_EQ(0, curves[0].curve.GetKeyCount());
}
}
