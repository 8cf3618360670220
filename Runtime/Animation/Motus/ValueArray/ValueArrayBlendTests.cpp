/*
 * Checks the value array blends on a layout with one value of each kind, so every expectation
 * reads element 0 of a typed array. The tests build inputs, weights and masks through the fixture,
 * run the accumulate and finish calls, the layer blend or the subtract and add pair, and compare
 * with results worked out by hand or with the quaternion helpers. Outputs often start from values
 * that appear in no expected result, such as 50 or 99, so a stale read shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayTestSupport.h"

namespace ValueArrayBlendTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;

namespace
{
// One value of each blended kind: position, quaternion, scale, float, int.
class MotusValueArrayBlend : public ValueArrayTestSupport::ValueArrayFixture
{
protected:
    // Each entry is an id and a type. The bool gives the layout its sixth array, though Input sets
    // no value for it and no test reads it.
    MotusValueArrayBlend()
        : layout(Layout({ { 1, kPositionType }, { 2, kQuaternionType }, { 3, kScaleType }, { 4, kFloatType }, { 5, kIntType }, { 6, kBoolType } }))
    {
    }

    // The position also serves as the scale, so one argument feeds both arrays. Tests hold several
    // results at the same time, so each call has to yield a separate record.
    ValueArray& Input(float4 position, float4 rotation, float value, int32_t integer)
    {
        ValueArray& values = Values(layout);
        values.m_PositionValues.Get()[0] = position;
        values.m_QuaternionValues.Get()[0] = rotation;
        values.m_ScaleValues.Get()[0] = position;
        values.m_FloatValues.Get()[0] = value;
        values.m_IntValues.Get()[0] = integer;
        return values;
    }

    ValueArrayConstant& layout;
};

// The axis must have length 1 for the result to be a unit quaternion. Half the angle goes into the
// sine and cosine: 0.4 radians about z gives about (0, 0, 0.199, 0.980).
float4 Rotation(float x, float y, float z, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return float4{ x * s, y * s, z * s, std::cos(radians * 0.5f) };
}

const float4 kZeroPosition = { 0, 0, 0, 0 };
}

// Without the hemisphere test q and -q would cancel (and normalize to the
// identity).
TEST_F(MotusValueArrayBlend, OppositeRotationsAccumulateToOne)
{
    const float4 q = Rotation(0, 1, 0, 1.2f);
    // The blend's own q does not count as an input, because the cleared written mask makes the
    // first accumulate start from zero.
    ValueArray& blend = Input(kZeroPosition, q, 0, 0);
    ValueArrayWeight& weights = Weights(layout);
    ValueArrayMask& written = Mask(layout, 0);
    ValueArrayMask& all = Mask(layout, 1);
    AccumulateValueArray(blend, weights, written, Input(kZeroPosition, q, 0, 0), all, 0.5f);
    // The negated input is flipped back against the running 0.5 q, so the sum becomes q with
    // weight 1.
    AccumulateValueArray(blend, weights, written, Input(kZeroPosition, -q, 0, 0), all, 0.5f);
    FinishValueArrayBlend(blend, written, weights, nullptr);
    ExpectNear4(q, blend.m_QuaternionValues.Get()[0], 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, weights.m_QuaternionValues.Get()[0]);
}

// The heaviest input wins; on a tie the earlier one stays, and the first
// input wins even at weight 0 (the weight starts at -1).
TEST_F(MotusValueArrayBlend, AnIntTakesTheHeaviestInput)
{
    struct Case { float first; float second; int32_t result; };
    // The first input is 10 and the second 20. For 0.3 then 0.4 the stored weight goes from -1 to
    // 0.3 to 0.4 and the result is 20; for 0.3 then 0.3 the second comparison fails and 10 stays.
    const Case cases[] = { { 0.3f, 0.3f, 10 }, { 0.3f, 0.4f, 20 }, { 0.4f, 0.3f, 10 }, { 0.0f, 0.0f, 10 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        // The 99 must disappear even when both weights are 0, which shows that the first input
        // replaces it.
        ValueArray& blend = Input(kZeroPosition, QuatIdentity(), 0, 99);
        ValueArrayWeight& weights = Weights(layout);
        ValueArrayMask& written = Mask(layout, 0);
        ValueArrayMask& all = Mask(layout, 1);
        AccumulateValueArray(blend, weights, written, Input(kZeroPosition, QuatIdentity(), 0, 10), all, c.first);
        AccumulateValueArray(blend, weights, written, Input(kZeroPosition, QuatIdentity(), 0, 20), all, c.second);
        EXPECT_EQ(c.result, blend.m_IntValues.Get()[0]);
        // Most cases leave a weight below 1, yet the default 77 must not reach the int.
        FinishValueArrayBlend(blend, written, weights, &Input(kZeroPosition, QuatIdentity(), 0, 77));
        EXPECT_EQ(c.result, blend.m_IntValues.Get()[0]);
    }
}

// Two inputs at weight each; a weight sum below 1 takes (1 - sum) of the
// defaults, 1 or more none. A value no input wrote keeps what it held.
TEST_F(MotusValueArrayBlend, FinishFillsTheMissingWeightFromTheDefaults)
{
    struct Case { float weight; bool withDefaults; float value; float position; };
    // The floats are 2 and 4 with default 10, the positions 1 and 3 with default 8. The first case
    // gives 0.5 + 1 + 5 = 6.5 and 0.25 + 0.75 + 4 = 5; at 0.75 the weight sum is 1.5, so the
    // defaults add nothing.
    const Case cases[] = {
        { 0.25f, true, 0.25f * 2 + 0.25f * 4 + 0.5f * 10, 0.25f * 1 + 0.25f * 3 + 0.5f * 8 },
        { 0.5f, true, 3.0f, 2.0f },
        { 0.75f, true, 4.5f, 3.0f },
        { 0.25f, false, 1.5f, 1.0f },
    };
    const float4 defaultRotation = Rotation(1, 0, 0, 0.8f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << (c.withDefaults ? " with defaults" : ""));
        // The starting float -1 would show in the result if the first accumulate did not reset it.
        ValueArray& blend = Input(kZeroPosition, QuatIdentity(), -1, 0);
        ValueArrayWeight& weights = Weights(layout);
        ValueArrayMask& written = Mask(layout, 0);
        ValueArrayMask& sourceMask = Mask(layout, 1);
        // The scale is never written by an input.
        sourceMask.m_ScaleValues.Get()[0] = 0;
        // With the source flag cleared, the scale's written flag stays 0, so neither the inputs
        // nor the default 8 may change this 7.
        blend.m_ScaleValues.Get()[0] = float4{ 7, 7, 7, 7 };
        AccumulateValueArray(blend, weights, written, Input(float4{ 1, 1, 1, 1 }, QuatIdentity(), 2, 0), sourceMask, c.weight);
        AccumulateValueArray(blend, weights, written, Input(float4{ 3, 3, 3, 3 }, QuatIdentity(), 4, 0), sourceMask, c.weight);
        FinishValueArrayBlend(blend, written, weights, c.withDefaults ? &Input(float4{ 8, 8, 8, 8 }, defaultRotation, 10, 0) : nullptr);
        EXPECT_FLOAT_EQ(c.value, blend.m_FloatValues.Get()[0]);
        EXPECT_FLOAT_EQ(c.position, blend.m_PositionValues.Get()[0][0]);
        EXPECT_EQ(7.0f, blend.m_ScaleValues.Get()[0][0]);
        // The share of the default rotation: 0.5 for weight 0.25 with defaults, 0 once the two
        // weights reach 1 or when no defaults are passed.
        const float rest = c.withDefaults && c.weight < 0.5f ? 1 - 2 * c.weight : 0;
        ExpectNear4(QuatNormalize(2 * c.weight * QuatIdentity() + rest * defaultRotation), blend.m_QuaternionValues.Get()[0], 1e-6f);
    }
}

// Base float 1, layer 3; base int 1, layer 5; position likewise. The first
// layer blends over the base; the flag it clears makes a second layer blend
// over the output.
TEST_F(MotusValueArrayBlend, LayersOverrideOrAddByWeight)
{
    struct Case { bool additive; float w; float value; int32_t integer; };
    // At 0.25 the value is 0.75 + 0.75 = 1.5. The pairs 0.5 and 0.51 sit on either side of the int
    // switch, in both modes, and w 2 must give the layer's 3 without overshooting.
    const Case cases[] = {
        { false, 0.25f, 3 * 0.25f + 0.75f * 1, 1 },
        { false, 0.5f, 2.0f, 1 },
        { false, 0.51f, 3 * 0.51f + 0.49f * 1, 5 },
        { false, 1.0f, 3.0f, 5 },
        { false, 2.0f, 3.0f, 5 },
        { true, 0.5f, 2.5f, 1 },
        { true, 0.51f, 3 * 0.51f + 1, 5 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.additive ? "additive" : "override") << " w " << c.w);
        const ValueArray& base = Input(float4{ 1, 1, 1, 0 }, QuatIdentity(), 1, 1);
        const ValueArray& layer = Input(float4{ 3, 3, 3, 0 }, QuatIdentity(), 3, 5);
        // The unwritten flags are set, so this 50 must be ignored in favour of the base's 1.
        ValueArray& output = Input(float4{ 50, 50, 50, 0 }, QuatIdentity(), 50, 50);
        ValueArrayMask& unwritten = Mask(layout, 1);
        BlendValueArrayLayer(base, layer, Mask(layout, 1), c.additive, output, unwritten, c.w);
        EXPECT_FLOAT_EQ(c.value, output.m_FloatValues.Get()[0]);
        EXPECT_FLOAT_EQ(c.value, output.m_PositionValues.Get()[0][0]);
        EXPECT_FLOAT_EQ(c.value, output.m_ScaleValues.Get()[0][1]);
        EXPECT_EQ(c.integer, output.m_IntValues.Get()[0]);
        EXPECT_EQ(0, unwritten.m_FloatValues.Get()[0]);
        EXPECT_EQ(0, unwritten.m_IntValues.Get()[0]);

        // Again: "previous" is now the output, not the base.
        const float previous = output.m_FloatValues.Get()[0];
        BlendValueArrayLayer(base, layer, Mask(layout, 1), c.additive, output, unwritten, c.w);
        // Additive at 0.5 climbs from 2.5 to 4; override at 0.25 moves from 1.5 to 1.875. Reading
        // the base again would repeat the first result.
        const float expected = c.additive ? 3 * c.w + previous : (c.w < 1 ? 3 * c.w + (1 - c.w) * previous : 3.0f);
        EXPECT_FLOAT_EQ(expected, output.m_FloatValues.Get()[0]);
    }

    // A value outside the layer mask keeps its output and its flag.
    ValueArray& output = Input(kZeroPosition, QuatIdentity(), 50, 50);
    ValueArrayMask& unwritten = Mask(layout, 1);
    ValueArrayMask& layerMask = Mask(layout, 1);
    layerMask.m_FloatValues.Get()[0] = 0;
    // The int turning into 5 proves that the layer was applied at full weight while the masked
    // float was passed over.
    BlendValueArrayLayer(Input(kZeroPosition, QuatIdentity(), 1, 1), Input(kZeroPosition, QuatIdentity(), 3, 5), layerMask, false, output, unwritten, 1.0f);
    EXPECT_EQ(50.0f, output.m_FloatValues.Get()[0]);
    EXPECT_EQ(1, unwritten.m_FloatValues.Get()[0]);
    EXPECT_EQ(5, output.m_IntValues.Get()[0]);
}

TEST_F(MotusValueArrayBlend, LayerRotationsInterpolateInOneHemisphereOrCompose)
{
    const float4 previous = Rotation(0, 0, 1, 0.4f);
    const float4 layerRotation = Rotation(0, 0, 1, 1.4f);
    struct Case { bool additive; float w; float4 result; };
    // Equal shares of 0.4 and 1.4 radians meet at 0.9. At w 1 the expected value keeps the minus
    // sign, because the layer is copied without alignment. The additive case halves x, y and z,
    // leaves the fourth component and normalizes.
    const Case cases[] = {
        { false, 0.5f, QuatNormalize(previous + 0.5f * (layerRotation - previous)) },
        { false, 1.0f, -layerRotation },
        { true, 0.5f, QuatMul(previous, QuatNormalize(-layerRotation * float4{ 0.5f, 0.5f, 0.5f, 1 })) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.additive ? "additive" : "override") << " w " << c.w);
        ValueArray& output = Input(kZeroPosition, QuatIdentity(), 0, 0);
        // The layer is stored in the other hemisphere.
        BlendValueArrayLayer(Input(kZeroPosition, previous, 0, 0), Input(kZeroPosition, -layerRotation, 0, 0), Mask(layout, 1), c.additive,
            output, Mask(layout, 1), c.w);
        ExpectNear4(c.result, output.m_QuaternionValues.Get()[0], 1e-6f);
    }
}

// Deltas against a reference, applied back onto the reference, give the
// values again; at w 0.5 half the difference. Ints are left alone.
TEST_F(MotusValueArrayBlend, SubtractedDeltasAddBackOntoTheReference)
{
    // The axis (0.6, 0, 0.8) has length 1 and differs from the reference's y axis, so a wrong
    // order of the quaternion factors would change the result.
    const float4 rotation = Rotation(0.6f, 0, 0.8f, 1.0f);
    const float4 referenceRotation = Rotation(0, 1, 0, -0.5f);
    const ValueArray& reference = Input(float4{ 1, 2, 3, 0 }, referenceRotation, 2, 4);
    ValueArray& delta = Input(float4{ 4, 4, 4, 0 }, rotation, 5, 9);
    ValueArrayMask& all = Mask(layout, 1);
    SubtractValueArray(reference, delta, all);
    EXPECT_FLOAT_EQ(3.0f, delta.m_PositionValues.Get()[0][0]);
    EXPECT_FLOAT_EQ(2.0f, delta.m_ScaleValues.Get()[0][1]);
    EXPECT_FLOAT_EQ(3.0f, delta.m_FloatValues.Get()[0]);
    EXPECT_EQ(9, delta.m_IntValues.Get()[0]);
    // The delta is conjugate(reference) x rotation, so composing it on the right of the reference
    // must restore the rotation.
    ExpectNear4(rotation, QuatMul(referenceRotation, delta.m_QuaternionValues.Get()[0]), 1e-6f);

    // AddValueArrayAdditive forms the difference itself, so it gets the absolute values that delta
    // held before the subtraction, not the delta.
    const ValueArray& a = Input(float4{ 4, 4, 4, 0 }, rotation, 5, 9);
    struct Case { float w; float value; };
    for (const Case& c : { Case{ 1.0f, 5.0f }, Case{ 0.5f, 3.5f } })
    {
        SCOPED_TRACE(testing::Message() << "w " << c.w);
        // The output starts as the reference: float 2 gains w x (5 - 2), giving 5 at w 1 and 3.5
        // at w 0.5.
        ValueArray& output = Input(float4{ 1, 2, 3, 0 }, referenceRotation, 2, 4);
        AddValueArrayAdditive(a, reference, output, all, c.w);
        EXPECT_FLOAT_EQ(c.value, output.m_FloatValues.Get()[0]);
        EXPECT_FLOAT_EQ(1 + c.w * 3, output.m_PositionValues.Get()[0][0]);
        EXPECT_EQ(4, output.m_IntValues.Get()[0]);
        const float4 difference = QuatMul(QuatConjugate(referenceRotation), rotation);
        ExpectNear4(QuatNormalize(QuatMul(referenceRotation, QuatWeight(difference, c.w))), output.m_QuaternionValues.Get()[0], 1e-6f);
    }
}
}
