/*
 * Moves sampled curve values into typed value arrays through a binding table that names the first
 * curve of each position, rotation, scale, float and integer. ClipValuesToValueArray takes a
 * sampled buffer, falls back to defaults and records in the mask what a curve drove.
 * ClipStartStopReferenceValues takes such a mask and fills three arrays with the start, stop and
 * reference values of the marked entries. Both treat a negative or missing curve index as unbound,
 * and both turn Euler curves into quaternions with EulerToQuaternion.
 */
#include "Runtime/Animation/Clips/Evaluation/ClipValues.h"

#include <cmath>
#include <cstring>
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"

namespace motus
{
namespace
{
    // Signs of the two products summed in each quaternion component by EulerToQuaternion. s1[0],
    // s2[1], s1[2] and s1[3] are 1 in every row: they belong to the terms that remain when only
    // one axis turns, where the order makes no difference.
    struct RotationOrderRow
    {
        float4 s1;
        float4 s2;
    };

    // Rows: x y z, x z y, y z x, y x z, z x y, z y x (the order the axes
    // apply in).
    const RotationOrderRow kRotationOrders[6] = {
        { { 1, 1, 1, 1 }, { -1, 1, -1, 1 } },
        { { 1, 1, 1, 1 }, { 1, 1, -1, -1 } },
        { { 1, -1, 1, 1 }, { -1, 1, 1, 1 } },
        { { 1, 1, 1, 1 }, { -1, 1, 1, -1 } },
        { { 1, -1, 1, 1 }, { 1, 1, -1, 1 } },
        { { 1, -1, 1, 1 }, { 1, 1, 1, -1 } },
    };

    // The n curves from first on, when the buffer holds them all.
    const float* CurvesAt(const ClipValueBuffer& buffer, int16_t first, uint32_t n)
    {
        // The sign is tested before the cast. A group that lies only partly in the buffer counts
        // as absent: first = 3 with n = 3 needs 6 values and gives null for a count of 5.
        return first >= 0 && uint32_t(first) + n <= buffer.m_Count ? buffer.m_Values + first : nullptr;
    }

    int16_t CurveOf(const int16_t* curves, uint32_t i)
    {
        // Without a table the result is -1, which the range checks reject as a curve and
        // RotationOrderSigns maps to row 0.
        return curves != nullptr ? curves[i] : int16_t(-1);
    }

    void SetMask(const OffsetPtr<uint8_t>& mask, uint32_t count, uint32_t i, uint8_t flag)
    {
        // The mask may be shorter than the value array; entries past its end go unrecorded.
        if (i < count)
            mask.Get()[i] = flag;
    }

    template<class T>
    void TakeDefault(const OffsetPtr<T>& defaults, uint32_t defaultCount, T* output, uint32_t i)
    {
        // Without a default at this index the output keeps the value it had.
        if (i < defaultCount)
            output[i] = defaults.Get()[i];
    }

    float4 ThreeOf(const float* v)
    {
        return float4{ v[0], v[1], v[2], 0.0f };
    }

    float4 FourOf(const float* v)
    {
        return float4{ v[0], v[1], v[2], v[3] };
    }

    // Each value of one typed array from its width curves where the buffer
    // has them (mask 1), else the default with the default flag.
    template<class T, class Convert>
    void ReadBoundValues(const ClipValueBuffer& buffer, const int16_t* curves, uint32_t width, Convert convert, uint32_t count, T* output,
        const OffsetPtr<T>& defaults, uint32_t defaultCount, const OffsetPtr<uint8_t>& mask, uint32_t maskCount, uint8_t defaultFlag)
    {
        // The addresses are taken once: a mask byte written through a
        // pointer may alias anything, so read in the loop they would be
        // read again for every value.
        const ClipValueBuffer samples = buffer;
        const T* const defaultValues = defaults.Get();
        uint8_t* const maskValues = mask.Get();
        for (uint32_t i = 0; i < count; ++i)
        {
            // The width is the number of neighbouring curves one value needs, 3 for a vector and 1
            // for a float.
            const float* v = CurvesAt(samples, CurveOf(curves, i), width);
            if (v != nullptr)
                output[i] = convert(v);
            else if (i < defaultCount)
                output[i] = defaultValues[i];
            if (i < maskCount)
                maskValues[i] = v != nullptr ? 1 : defaultFlag;
        }
    }

    float4 SampledQuaternion(const float* v)
    {
        const float4 q = FourOf(v);
        const float lengthSquared = Dot(q, q);
        // Sampled components are interpolated one by one and need not have unit length: (0, 0, 0,
        // 2) becomes (0, 0, 0, 1). A length near zero or a NaN fails the comparison and gives the
        // identity, so nothing is divided by zero.
        return lengthSquared > 1e-30f ? q / std::sqrt(lengthSquared) : QuatIdentity();
    }

    // The start, stop or reference value of a curve.
    struct CurveEnds
    {
        // Reads the clip's delta table and not a sampled buffer, so indices are checked against
        // the delta count. Start and Stop check nothing themselves; Has must have accepted the
        // range first.
        const ClipMuscleConstant& clip;

        bool Has(int16_t first, uint32_t n) const { return first >= 0 && uint32_t(first) + n <= clip.m_ValueArrayDeltaCount; }
        float Start(uint32_t c) const { return clip.m_ValueArrayDelta.Get()[c].m_Start; }
        float Stop(uint32_t c) const { return clip.m_ValueArrayDelta.Get()[c].m_Stop; }
        float Reference(uint32_t c) const
        {
            // A curve the reference pose does not cover uses its start value.
            return c < clip.m_ValueArrayReferencePoseCount && !clip.m_ValueArrayReferencePose.IsNull() ? clip.m_ValueArrayReferencePose.Get()[c]
                                                                                                         : Start(c);
        }
        // The member function pointer selects which end is read. n may be at most 4, and lanes
        // from n on stay 0.
        template<class Read>
        float4 Vector(int16_t first, uint32_t n, Read read) const
        {
            float4 value = { 0.0f, 0.0f, 0.0f, 0.0f };
            for (uint32_t k = 0; k < n; ++k)
                value[k] = (this->*read)(uint32_t(first) + k);
            return value;
        }
    };

    bool MaskSet(const OffsetPtr<uint8_t>& mask, uint32_t count, uint32_t i)
    {
        return i < count && mask.Get()[i] != 0;
    }

    // The three ends of a vector value of n curves into three arrays.
    void WriteEnds(const CurveEnds& ends, int16_t first, uint32_t n, float4* start, float4* stop, float4* reference, uint32_t i)
    {
        // The caller has already checked the curve range and that all three arrays hold index i.
        start[i] = ends.Vector(first, n, &CurveEnds::Start);
        stop[i] = ends.Vector(first, n, &CurveEnds::Stop);
        reference[i] = ends.Vector(first, n, &CurveEnds::Reference);
    }
}

void RotationOrderSigns(int32_t row, float4& s1, float4& s2)
{
    // An unknown row, the -1 of a missing order table included, uses row 0.
    const RotationOrderRow& signs = kRotationOrders[row >= 0 && row < 6 ? row : 0];
    s1 = signs.s1;
    s2 = signs.s2;
}

float4 EulerToQuaternion(float4 degrees, int32_t row)
{
    float4 s1;
    float4 s2;
    RotationOrderSigns(row, s1, s2);
    // Degrees to radians, then halved, since a quaternion holds half angles. 90 degrees about x
    // alone gives hx = 0.7854 and the result (0.7071, 0, 0, 0.7071).
    const float hx = degrees[0] * 0.017453292f * 0.5f;
    const float hy = degrees[1] * 0.017453292f * 0.5f;
    const float hz = degrees[2] * 0.017453292f * 0.5f;
    const float cx = std::cos(hx), cy = std::cos(hy), cz = std::cos(hz);
    const float sx = std::sin(hx), sy = std::sin(hy), sz = std::sin(hz);
    return float4{ s1[0] * sx * cy * cz + s2[0] * cx * sy * sz, s1[1] * sx * cy * sz + s2[1] * cx * sy * cz,
        s1[2] * cx * cy * sz + s2[2] * sx * sy * cz, s1[3] * cx * cy * cz + s2[3] * sx * sy * sz };
}

void ClipValuesToValueArray(const ValueArray& defaults, const ClipMuscleConstant&, const ClipValueBuffer& buffer,
    const ClipBindingTable& binding, uint32_t intTableStride, ValueArray& output, ValueArrayMask& mask, uint8_t defaultFlag)
{
    ReadBoundValues(buffer, binding.m_PositionCurves, 3, ThreeOf, output.m_PositionCount, output.m_PositionValues.Get(), defaults.m_PositionValues,
        defaults.m_PositionCount, mask.m_PositionValues, mask.m_PositionCount, defaultFlag);
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        const float* q = CurvesAt(buffer, CurveOf(binding.m_QuaternionCurves, i), 4);
        // Quaternion curves take precedence; Euler curves are looked up only when those are
        // unbound or incomplete.
        const float* e = q == nullptr ? CurvesAt(buffer, CurveOf(binding.m_EulerCurves, i), 3) : nullptr;
        float4* values = output.m_QuaternionValues.Get();
        if (q != nullptr)
            values[i] = SampledQuaternion(q);
        else if (e != nullptr)
            values[i] = EulerToQuaternion(ThreeOf(e), CurveOf(binding.m_RotationOrders, i));
        else
            TakeDefault(defaults.m_QuaternionValues, defaults.m_QuaternionCount, values, i);
        // Both kinds of rotation curve set 1, so the mask does not tell which of them was read.
        SetMask(mask.m_QuaternionValues, mask.m_QuaternionCount, i, q != nullptr || e != nullptr ? 1 : defaultFlag);
    }
    ReadBoundValues(buffer, binding.m_ScaleCurves, 3, ThreeOf, output.m_ScaleCount, output.m_ScaleValues.Get(), defaults.m_ScaleValues,
        defaults.m_ScaleCount, mask.m_ScaleValues, mask.m_ScaleCount, defaultFlag);
    ReadBoundValues(buffer, binding.m_FloatCurves, 1, [](const float* v) { return *v; }, output.m_FloatCount, output.m_FloatValues.Get(),
        defaults.m_FloatValues, defaults.m_FloatCount, mask.m_FloatValues, mask.m_FloatCount, defaultFlag);
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
    {
        const float* v = CurvesAt(buffer, CurveOf(binding.m_IntCurves, i), 1);
        // A sample that names no row of the table (not finite, negative or
        // past the last row) drives nothing.
        const bool row = v != nullptr && binding.m_IntTable != nullptr && std::isfinite(*v) && *v >= 0.0f && *v < float(binding.m_IntTableRowCount);
        // The sample is truncated to a row, so 2.9 reads row 2, at twice the stride. memcpy puts
        // no alignment demand on the table.
        if (row)
            memcpy(&output.m_IntValues.Get()[i], binding.m_IntTable + size_t(intTableStride) * uint32_t(*v), sizeof(int32_t));
        else
            TakeDefault(defaults.m_IntValues, defaults.m_IntCount, output.m_IntValues.Get(), i);
        SetMask(mask.m_IntValues, mask.m_IntCount, i, row ? 1 : defaultFlag);
    }
}

// An entry is written only if its mask byte is set, its curves lie in the delta table and all
// three arrays reach its index; otherwise the arrays keep their contents. Integers are not handled
// here.
void ClipStartStopReferenceValues(const ClipMuscleConstant& clip, const ClipBindingTable& binding, const ValueArrayMask& mask,
    ValueArray& start, ValueArray& stop, ValueArray& reference)
{
    const CurveEnds ends{ clip };
    // The pointer to member lets one check serve the count of each value type.
    const auto fits = [](const ValueArray& a, const ValueArray& b, const ValueArray& c, uint32_t ValueArray::*count, uint32_t i) {
        return i < a.*count && i < b.*count && i < c.*count;
    };
    for (uint32_t i = 0; i < mask.m_PositionCount; ++i)
    {
        const int16_t first = CurveOf(binding.m_PositionCurves, i);
        // The mask alone is not enough: a default flag other than 0 also sets it for entries
        // without curves, and Has turns those away.
        if (MaskSet(mask.m_PositionValues, mask.m_PositionCount, i) && ends.Has(first, 3) && fits(start, stop, reference, &ValueArray::m_PositionCount, i))
            WriteEnds(ends, first, 3, start.m_PositionValues.Get(), stop.m_PositionValues.Get(), reference.m_PositionValues.Get(), i);
    }
    for (uint32_t i = 0; i < mask.m_ScaleCount; ++i)
    {
        const int16_t first = CurveOf(binding.m_ScaleCurves, i);
        if (MaskSet(mask.m_ScaleValues, mask.m_ScaleCount, i) && ends.Has(first, 3) && fits(start, stop, reference, &ValueArray::m_ScaleCount, i))
            WriteEnds(ends, first, 3, start.m_ScaleValues.Get(), stop.m_ScaleValues.Get(), reference.m_ScaleValues.Get(), i);
    }
    for (uint32_t i = 0; i < mask.m_QuaternionCount; ++i)
    {
        if (!MaskSet(mask.m_QuaternionValues, mask.m_QuaternionCount, i) || !fits(start, stop, reference, &ValueArray::m_QuaternionCount, i))
            continue;
        const int16_t quaternion = CurveOf(binding.m_QuaternionCurves, i);
        const int16_t euler = CurveOf(binding.m_EulerCurves, i);
        // The same precedence as in sampling, quaternion before Euler. Quaternion ends are copied
        // as stored, without the normalising that samples get.
        if (ends.Has(quaternion, 4))
            WriteEnds(ends, quaternion, 4, start.m_QuaternionValues.Get(), stop.m_QuaternionValues.Get(), reference.m_QuaternionValues.Get(), i);
        else if (ends.Has(euler, 3))
        {
            // One order row serves all three ends, so they are converted alike.
            const int32_t row = CurveOf(binding.m_RotationOrders, i);
            start.m_QuaternionValues.Get()[i] = EulerToQuaternion(ends.Vector(euler, 3, &CurveEnds::Start), row);
            stop.m_QuaternionValues.Get()[i] = EulerToQuaternion(ends.Vector(euler, 3, &CurveEnds::Stop), row);
            reference.m_QuaternionValues.Get()[i] = EulerToQuaternion(ends.Vector(euler, 3, &CurveEnds::Reference), row);
        }
    }
    for (uint32_t i = 0; i < mask.m_FloatCount; ++i)
    {
        const int16_t curve = CurveOf(binding.m_FloatCurves, i);
        // Has rejects a negative index, which makes the unsigned casts below valid.
        if (!MaskSet(mask.m_FloatValues, mask.m_FloatCount, i) || !ends.Has(curve, 1) || !fits(start, stop, reference, &ValueArray::m_FloatCount, i))
            continue;
        start.m_FloatValues.Get()[i] = ends.Start(uint32_t(curve));
        stop.m_FloatValues.Get()[i] = ends.Stop(uint32_t(curve));
        reference.m_FloatValues.Get()[i] = ends.Reference(uint32_t(curve));
    }
}
}
