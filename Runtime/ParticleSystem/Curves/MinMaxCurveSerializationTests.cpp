// The stored MinMaxCurve: every kind in every mode, the old constants of
// mode 3, and curves made only for the modes that use them.
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"

namespace
{
    // The stream holds the 16-bit mode (padded to 4) and then 4-byte words.
    Bytes SwapMinMaxCurveStream(Bytes bytes)
    {
        // Only the first two bytes swap, because the mode is 16 bits wide; bytes 2 and 3 are
        // padding and stay where they are.
        std::swap(bytes[0], bytes[1]);
        // Each later word reverses in place, so bytes 4 5 6 7 become 7 6 5 4. This holds only
        // while the type stores nothing but 4-byte values after the mode; a narrower field would
        // need its own case here.
        for (size_t at = 4; at + 4 <= bytes.size(); at += 4)
            std::reverse(bytes.begin() + at, bytes.begin() + at + 4);
        return bytes;
    }

    // Three keys give two segments. The middle key has an outgoing slope set apart from the
    // constructor's, so a reader that loses slopes is caught as well as one that loses times or
    // values.
    void SetKeys(AnimationCurve& curve, float first, float last)
    {
        Keyframe keys[3] = { Keyframe(0.0f, first), Keyframe(0.4f, 7.0f), Keyframe(1.0f, last) };
        keys[1].outSlope = -2.0f;
        curve.Assign(keys, keys + 3);
    }

    // Builds the sample for one mode. The scalars 3 and 1.5 differ so that swapped fields show up,
    // and the two curves get different end values for the same reason. Keys are set only on curves
    // the mode uses, because asking for a curve creates it and would spoil the null checks.
    MinMaxCurve CurveInMode(uint16_t mode)
    {
        MinMaxCurve curve;
        curve.Reset(mode, 3.0f);
        curve.minScalar = 1.5f;
        if (mode == MinMaxCurve::ModeCurve || mode == MinMaxCurve::ModeRandomBetweenCurves)
            SetKeys(curve.GetOrCreateMaxCurve(), 1.0f, 2.0f);
        if (mode == MinMaxCurve::ModeRandomBetweenCurves)
            SetKeys(curve.GetOrCreateMinCurve(), -1.0f, 0.5f);
        return curve;
    }

    // A missing curve must be matched by a missing curve, not by an empty one. Floats are compared
    // exactly, since a round trip copies their bits and does no arithmetic on them.
    void ExpectSameCurve(const ParticleAnimationCurve* expected, const ParticleAnimationCurve* actual)
    {
        if (expected == nullptr)
        {
            EXPECT_EQ(actual, nullptr);
            return;
        }
        // A failed ASSERT leaves this helper only, before the null pointer is used or a key index
        // runs past the shorter curve; the calling test carries on.
        ASSERT_NE(actual, nullptr);
        ASSERT_EQ(actual->GetKeyCount(), expected->GetKeyCount());
        for (int i = 0; i < expected->GetKeyCount(); ++i)
        {
            EXPECT_EQ(actual->GetKey(i).time, expected->GetKey(i).time);
            EXPECT_EQ(actual->GetKey(i).value, expected->GetKey(i).value);
            EXPECT_EQ(actual->GetKey(i).outSlope, expected->GetKey(i).outSlope);
        }
    }

    void ExpectSameMinMaxCurve(const MinMaxCurve& expected, const MinMaxCurve& actual)
    {
        EXPECT_EQ(actual.minMaxState, expected.minMaxState);
        EXPECT_EQ(actual.scalar, expected.scalar);
        EXPECT_EQ(actual.minScalar, expected.minScalar);
        // The two-segment forms are not in the stream: Transfer rebuilds them at the end of a
        // read. They must come out valid for the curve modes and not valid for the two constant
        // modes.
        const bool usesCurves = expected.minMaxState == MinMaxCurve::ModeCurve || expected.minMaxState == MinMaxCurve::ModeRandomBetweenCurves;
        EXPECT_EQ(actual.TwoSegmentFormsValid(), usesCurves);
        ExpectSameCurve(expected.GetMaxCurve(), actual.GetMaxCurve());
        ExpectSameCurve(expected.GetMinCurve(), actual.GetMinCurve());
    }

    // Sends each mode through the plain, byte-swapped and type-tree readers, then through the
    // remapper. The readers must also consume the whole stream, which proves that curves unused by
    // the mode are still read past and not skipped.
    TEST(MinMaxCurveSerialization, EveryKindRoundTripsEveryMode)
    {
        for (uint16_t mode = 0; mode < 4; ++mode)
        {
            SCOPED_TRACE(mode);
            MinMaxCurve written = CurveInMode(mode);
            const Bytes bytes = WriteValue(written);
            MinMaxCurve streamed;
            EXPECT_EQ(ReadValue<StreamedReader>(bytes, streamed), bytes.size());
            ExpectSameMinMaxCurve(written, streamed);

            MinMaxCurve swapped;
            EXPECT_EQ(ReadValue<SwappedStreamedReader>(SwapMinMaxCurveStream(bytes), swapped, kTransferSwapEndianess), bytes.size());
            ExpectSameMinMaxCurve(written, swapped);

            // The tree describes the same object the bytes came from, so the safe reader meets the
            // current layout here; the old layout has its own test below.
            const TypeTree tree = StoredTreeOf(written, "MinMaxCurve");
            MinMaxCurve safe;
            EXPECT_EQ(SafeReadObject(tree, bytes, safe, "MinMaxCurve"), bytes.size());
            ExpectSameMinMaxCurve(written, safe);

            MinMaxCurve remapped;
            // The mode is assigned directly, not through Reset, so no curve exists before the
            // remapper runs. Any curve found afterwards was made by Transfer: the max curve in
            // modes 1 and 2, the min curve in mode 2 only.
            remapped.minMaxState = mode;
            PPtrRemapper remapper(0, true);
            remapper.Transfer(remapped, "value");
            EXPECT_EQ(remapped.GetMaxCurve() != nullptr, mode == 1 || mode == 2);
            EXPECT_EQ(remapped.GetMinCurve() != nullptr, mode == 2);
        }
    }

    TEST(MinMaxCurveSerialization, TheTypeTreeRecordsVersionTwoAndTheFieldsInOrder)
    {
        MinMaxCurve curve;
        const TypeTree tree = StoredTreeOf(curve, "MinMaxCurve");
        const char* names[] = { "Base", "minMaxState", "scalar", "minScalar", "maxCurve", "minCurve" };
        int found = 0;
        // The names are matched as a sequence: found moves on only when the next expected name
        // turns up, so a missing or misplaced field leaves it below 6. The depth limit keeps to
        // the root and its direct fields, passing over the nodes nested inside the curves.
        for (size_t i = 0; i < tree.m_Nodes.size() && found < 6; ++i)
        {
            const TypeTreeIterator it(&tree, i);
            if (it.GetNode().m_Depth <= 1 && std::string(it.Name()) == names[found])
                ++found;
        }
        EXPECT_EQ(found, 6);
        EXPECT_EQ(TypeTreeIterator(&tree, 0).GetNode().m_Version, 2);
    }

    // The stream still holds two default curves in this mode. They have to land in temporaries,
    // leaving both pointers null while the scalar arrives as usual.
    TEST(MinMaxCurveSerialization, AStreamedReadOfAConstantMakesNoCurve)
    {
        MinMaxCurve written = CurveInMode(MinMaxCurve::ModeConstant);
        const Bytes bytes = WriteValue(written);
        MinMaxCurve read;
        ReadValue<StreamedReader>(bytes, read);
        EXPECT_EQ(read.GetMaxCurve(), nullptr);
        EXPECT_EQ(read.GetMinCurve(), nullptr);
        EXPECT_EQ(read.scalar, 3.0f);
    }

    // Version 1 kept mode 3's constants in the curves' first keys.
    struct OldMinMaxCurve
    {
        // This mode, together with version 1, is what sends the reader into TransferOldConstants.
        uint16_t minMaxState = MinMaxCurve::ModeRandomBetweenConstants;
        float scalar = 4.0f;
        float minScalar = 0.0f;
        AnimationCurve maxCurve;
        AnimationCurve minCurve;

        static const char* GetTypeString() { return "MinMaxCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // The version recorded here ends up in the type tree, where the reader's version test
            // finds it.
            transfer.SetVersion(1);
            transfer.Transfer(minMaxState, "minMaxState");
            transfer.Align();
            transfer.Transfer(scalar, "scalar");
            transfer.Transfer(minScalar, "minScalar");
            // Both curves are stored although the mode is a constant one. The reader asks for
            // minCurve before maxCurve, the reverse of this order, so the test goes through the
            // type tree and not through a plain stream.
            transfer.Transfer(maxCurve, "maxCurve");
            transfer.Transfer(minCurve, "minCurve");
        }
    };

    // With scalar 4, the first keys 0.5 and 2 give minScalar 0.5 * 4 = 2 and scalar 2 * 4 = 8. The
    // min must be worked out first: after scalar became 8 it would come out as 4. Curves without
    // keys count as 0, so both constants become 0.
    TEST(MinMaxCurveSerialization, VersionOneConstantsComeFromTheFirstKeys)
    {
        struct Case
        {
            bool keys;
            float minScalar;
            float scalar;
        };
        for (const Case& c : { Case{ true, 2.0f, 8.0f }, Case{ false, 0.0f, 0.0f } })
        {
            OldMinMaxCurve stored;
            if (c.keys)
            {
                const Keyframe low(0.0f, 0.5f);
                const Keyframe high(0.0f, 2.0f);
                stored.minCurve.Assign(&low, &low + 1);
                stored.maxCurve.Assign(&high, &high + 1);
            }
            const TypeTree tree = StoredTreeOf(stored, "MinMaxCurve");
            MinMaxCurve read;
            SafeReadObject(tree, WriteValue(stored), read, "MinMaxCurve");
            EXPECT_EQ(read.minMaxState, MinMaxCurve::ModeRandomBetweenConstants);
            EXPECT_EQ(read.minScalar, c.minScalar);
            EXPECT_EQ(read.scalar, c.scalar);
        }
    }
}
