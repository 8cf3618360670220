/*
 * Checks the Euler conversion, the buffer-to-value-array step and the clip-end values against
 * hand-worked numbers. ValuesFixture supplies the shared state: a layout with one value of each
 * tested kind, so a kind's value, curve and mask byte all sit at index 0 and a binding table can
 * point at single int16_t variables. The second test runs a table of bindings over one 15-float
 * buffer, with a new fixture per case. The third feeds start and stop pairs straight into the
 * clip, then adds a reference pose and evaluates again into the same arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"

namespace ClipValuesTests
{
using namespace motus;
using Float4TestSupport::ExpectNear4;

namespace
{
// A layout of one value of each kind but the bools, with a value array of
// defaults, an output and its mask.
struct ValuesFixture
{
    // Must stay the first member: the initialiser of layout below already allocates from it, and
    // members are initialised in order of declaration.
    memory::MotusAllocator allocator{ kMemAnimation };
    ValueArrayConstant* layout = CreateValueArrayConstant(kFloatType, 5, allocator);
    ValueArray* defaults = nullptr;
    ValueArray* output = nullptr;
    ValueArrayMask* mask = nullptr;
    ClipMuscleConstant clip;

    ValuesFixture()
    {
        // One entry for each of the five values the layout was created with; the two counts have
        // to change together. Each index is 0 because every value is the first of its kind.
        const uint32_t types[] = { kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType };
        for (uint32_t i = 0; i < 5; ++i)
        {
            layout->m_ValueArray.Get()[i].m_Type = types[i];
            layout->m_ValueArray.Get()[i].m_Index = 0;
        }
        defaults = CreateValueArray(layout, allocator);
        output = CreateValueArray(layout, allocator);
        mask = CreateValueArrayMask(layout, allocator);
        // Only position, float and int get marked defaults. The quaternion and scale keep what
        // CreateValueArray gives them, which the tests expect to be the identity and 1, 1, 1.
        defaults->m_PositionValues.Get()[0] = float4{ 1.0f, 2.0f, 3.0f, 0.0f };
        defaults->m_FloatValues.Get()[0] = 4.0f;
        defaults->m_IntValues.Get()[0] = 5;
    }
    ~ValuesFixture()
    {
        // Released in the reverse order of creation, so the layout goes last, after everything
        // that was built from it.
        DestroyValueArrayMask(mask, allocator);
        DestroyValueArray(output, allocator);
        DestroyValueArray(defaults, allocator);
        DestroyValueArrayConstant(layout, allocator);
    }
};
}

TEST(MotusClipValues, EulerAnglesTurnIntoQuaternionsInEachRotationOrder)
{
    // A quarter turn about x has a half angle of 45 degrees, so x and w are both sin 45 = cos 45 =
    // 0.7071068.
    ExpectNear4(float4{ 0.7071068f, 0.0f, 0.0f, 0.7071068f }, EulerToQuaternion(float4{ 90.0f, 0.0f, 0.0f, 0.0f }, 0), 1e-6f);
    // Each row against the product of its single-axis turns.
    const float4 degrees = { 30.0f, -50.0f, 70.0f, 0.0f };
    // A turn about one axis: the sine of the half angle on that axis and the cosine in w. The
    // factor 0.017453292 is pi / 180.
    auto axis = [](int a, float deg) {
        float4 q = { 0.0f, 0.0f, 0.0f, std::cos(deg * 0.017453292f * 0.5f) };
        q[a] = std::sin(deg * 0.017453292f * 0.5f);
        return q;
    };
    const float4 qx = axis(0, degrees[0]), qy = axis(1, degrees[1]), qz = axis(2, degrees[2]);
    // The array index is the rotation order row: row 0 multiplies z, y, x and row 5 multiplies x,
    // y, z. The three angles differ in size, so two rows that swapped their axes would not give
    // the same product.
    const float4 products[6] = { QuatMul(QuatMul(qz, qy), qx), QuatMul(QuatMul(qy, qz), qx), QuatMul(QuatMul(qx, qz), qy),
        QuatMul(QuatMul(qz, qx), qy), QuatMul(QuatMul(qy, qx), qz), QuatMul(QuatMul(qx, qy), qz) };
    for (int32_t row = 0; row < 6; ++row)
        ExpectNear4(products[row], EulerToQuaternion(degrees, row), 1e-5f);
}

TEST(MotusClipValues, BoundValuesComeFromTheBufferAndTheRestFromTheDefaults)
{
    struct Case
    {
        const char* label;
        // Each number is the buffer index of the value's first float, or -1 for an unbound value.
        int16_t position, quaternion, euler, scale, floatCurve, intCurve;
        float intSample;
        // Chosen per case so that a mask byte tells its source: with flag 0 a 1 can only come from
        // a bound value, and with flag 1 an unbound value must show 1.
        uint8_t defaultFlag;
    };
    // Buffer: position at 0..2, quaternion at 3..6 (all zero), Euler at
    // 7..9, scale at 10..12, float at 13, int row at 14.
    const Case cases[] = {
        { "all bound", 0, 3, -1, 10, 13, 14, 1.0f, 0 },
        { "Euler", -1, -1, 7, -1, -1, 14, 0.0f, 1 },
        { "nothing bound", -1, -1, -1, -1, -1, -1, 0.0f, 1 },
        { "int row past the table", -1, -1, -1, -1, -1, 14, 2.0f, 0 },
        { "int row not a number", -1, -1, -1, -1, -1, 14, std::numeric_limits<float>::quiet_NaN(), 1 },
        { "curve past the buffer", 14, -1, -1, -1, -1, -1, 0.0f, 0 },
    };
    for (const Case& c : cases)
    {
        ValuesFixture f;
        // The last slot carries the case's int sample. A position bound at 14 would need slots 14
        // to 16 of these 15, so that case must fall back to the default 1, 2, 3.
        float samples[15] = { 7, 8, 9, 0, 0, 0, 0, 90, 0, 0, 2, 2, 2, 6, c.intSample };
        ClipValueBuffer buffer{ samples, 15 };
        const int32_t intRows[2] = { 11, 22 };
        const int16_t rotationOrder = 0;
        ClipBindingTable binding;
        binding.m_PositionCurves = &c.position;
        binding.m_QuaternionCurves = &c.quaternion;
        binding.m_EulerCurves = &c.euler;
        binding.m_RotationOrders = &rotationOrder;
        binding.m_ScaleCurves = &c.scale;
        binding.m_FloatCurves = &c.floatCurve;
        binding.m_IntCurves = &c.intCurve;
        // The table is read as raw rows of bytes. Here a row is exactly one int32_t, which is why
        // the call below passes sizeof(int32_t) as the stride.
        binding.m_IntTable = reinterpret_cast<const uint8_t*>(intRows);
        binding.m_IntTableRowCount = 2;
        // Filled with a value no case expects, so a quaternion that the call failed to write would
        // show up.
        f.output->m_QuaternionValues.Get()[0] = float4{ 9.0f, 9.0f, 9.0f, 9.0f };
        ClipValuesToValueArray(*f.defaults, f.clip, buffer, binding, sizeof(int32_t), *f.output, *f.mask, c.defaultFlag);

        const ValueArray& out = *f.output;
        const bool positionBound = c.position == 0;
        // Tolerance 0, because sampled and default positions are copied and not computed.
        ExpectNear4(positionBound ? float4{ 7, 8, 9, 0 } : float4{ 1, 2, 3, 0 }, out.m_PositionValues.Get()[0], 0.0f);
        EXPECT_EQ(positionBound ? 1 : c.defaultFlag, f.mask->m_PositionValues.Get()[0]) << c.label;
        // The identity covers two situations: an unbound value takes the default, and the all-zero
        // sample of the "all bound" case, which is no rotation, must come out as the identity too.
        const float4 expectedQ = c.euler == 7 ? float4{ 0.7071068f, 0, 0, 0.7071068f } : QuatIdentity();
        ExpectNear4(expectedQ, out.m_QuaternionValues.Get()[0], 1e-6f);
        // The all-zero quaternion still counts as driven: its mask is 1 because a curve is bound,
        // whatever was sampled.
        EXPECT_EQ(c.quaternion != -1 || c.euler != -1 ? 1 : c.defaultFlag, f.mask->m_QuaternionValues.Get()[0]) << c.label;
        ExpectNear4(c.scale == 10 ? float4{ 2, 2, 2, 0 } : float4{ 1, 1, 1, 0 }, out.m_ScaleValues.Get()[0], 0.0f);
        EXPECT_EQ(c.floatCurve == 13 ? 6.0f : 4.0f, out.m_FloatValues.Get()[0]) << c.label;
        // Samples 0 and 1 select 11 and 22. Sample 2 lies past the two rows and NaN equals
        // nothing, so both leave the default 5 and the default flag. Testing this first also keeps
        // NaN out of the cast to uint32_t below, which would be undefined.
        const bool intDriven = c.intCurve == 14 && (c.intSample == 0.0f || c.intSample == 1.0f);
        EXPECT_EQ(intDriven ? intRows[uint32_t(c.intSample)] : 5, out.m_IntValues.Get()[0]) << c.label;
        EXPECT_EQ(intDriven ? 1 : c.defaultFlag, f.mask->m_IntValues.Get()[0]) << c.label;
    }
}

TEST(MotusClipValues, StartStopAndReferenceComeFromTheClipsEnds)
{
    ValuesFixture f;
    ValueArray* start = CreateValueArray(f.layout, f.allocator);
    ValueArray* stop = CreateValueArray(f.layout, f.allocator);
    ValueArray* reference = CreateValueArray(f.layout, f.allocator);
    // One start and stop pair per curve: 0 to 2 are the position, 3 is the float and 4 to 6 are
    // the Euler angles, 90, 0, 0 at the start and all zero at the stop.
    ValueDelta deltas[7] = { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 }, { 90, 0 }, { 0, 0 }, { 0, 0 } };
    f.clip.m_ValueArrayDeltaCount = 7;
    // The clip points at the local array, so count and array must agree and the array has to live
    // until the last evaluation.
    f.clip.m_ValueArrayDelta.Reset(deltas);
    const int16_t position = 0, floatCurve = 3, euler = 4, none = -1, order = 0;
    ClipBindingTable binding;
    binding.m_PositionCurves = &position;
    binding.m_QuaternionCurves = &none;
    binding.m_EulerCurves = &euler;
    binding.m_RotationOrders = &order;
    binding.m_ScaleCurves = &none;
    binding.m_FloatCurves = &floatCurve;
    // Set by hand, since no buffer was evaluated to fill the mask. The scale is flagged as well
    // although its curve is -1, so the scale check below shows that the missing curve alone keeps
    // a value untouched.
    for (uint8_t* flags : { f.mask->m_PositionValues.Get(), f.mask->m_QuaternionValues.Get(), f.mask->m_ScaleValues.Get(), f.mask->m_FloatValues.Get() })
        flags[0] = 1;
    ClipStartStopReferenceValues(f.clip, binding, *f.mask, *start, *stop, *reference);
    ExpectNear4(float4{ 1, 3, 5, 0 }, start->m_PositionValues.Get()[0], 0.0f);
    ExpectNear4(float4{ 2, 4, 6, 0 }, stop->m_PositionValues.Get()[0], 0.0f);
    // No reference pose: the reference takes the start.
    ExpectNear4(float4{ 1, 3, 5, 0 }, reference->m_PositionValues.Get()[0], 0.0f);
    EXPECT_EQ(7.0f, start->m_FloatValues.Get()[0]);
    EXPECT_EQ(8.0f, stop->m_FloatValues.Get()[0]);
    EXPECT_EQ(7.0f, reference->m_FloatValues.Get()[0]);
    // The Euler curves are converted separately for each end: 90 degrees about x at the start, no
    // turn at the stop.
    ExpectNear4(float4{ 0.7071068f, 0, 0, 0.7071068f }, start->m_QuaternionValues.Get()[0], 1e-6f);
    ExpectNear4(QuatIdentity(), stop->m_QuaternionValues.Get()[0], 1e-6f);
    // An unbound scale is left alone.
    ExpectNear4(float4{ 1, 1, 1, 0 }, start->m_ScaleValues.Get()[0], 0.0f);

    // One float per curve, numbered like the deltas: 10, 11, 12 replace the start 1, 3, 5 in the
    // reference, and 13 replaces 7.
    float pose[7] = { 10, 11, 12, 13, 0, 0, 0 };
    f.clip.m_ValueArrayReferencePoseCount = 7;
    f.clip.m_ValueArrayReferencePose.Reset(pose);
    ClipStartStopReferenceValues(f.clip, binding, *f.mask, *start, *stop, *reference);
    ExpectNear4(float4{ 10, 11, 12, 0 }, reference->m_PositionValues.Get()[0], 0.0f);
    EXPECT_EQ(13.0f, reference->m_FloatValues.Get()[0]);
    // These three belong to the test and go before the fixture, whose destructor releases the
    // layout they were created from.
    for (ValueArray* values : { start, stop, reference })
        DestroyValueArray(values, f.allocator);
}
}
