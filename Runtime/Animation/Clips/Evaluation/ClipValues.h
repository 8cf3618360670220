#pragma once
// A sampled clip turned into a value array: each value of the layout read
// from the curves the animation set bound to it (three for a position or a
// scale, four for a quaternion, three Euler angles in degrees converted by
// the value's rotation order, one for a float, one selecting a row of the
// int table for an int), with a mask of the values the clip drove. Also the
// start, stop and reference values of additive and loop-blended clips.
#include <cstdint>
#include "Runtime/Animation/Motus/Math/Float4.h"

namespace motus
{
struct ClipMuscleConstant;
struct ClipValueBuffer;
struct ValueArray;
struct ValueArrayMask;

// Per value of the layout, the first curve of the value or -1. Each array
// has as many entries as the layout has values of its kind.
struct ClipBindingTable
{
    const int16_t* m_PositionCurves = nullptr;
    const int16_t* m_QuaternionCurves = nullptr;
    const int16_t* m_EulerCurves = nullptr;
    // Row 0-5 of the rotation-order table, per quaternion value.
    const int16_t* m_RotationOrders = nullptr;
    const int16_t* m_ScaleCurves = nullptr;
    const int16_t* m_FloatCurves = nullptr;
    const int16_t* m_IntCurves = nullptr;
    // Rows whose first four bytes are the int value.
    const uint8_t* m_IntTable = nullptr;
    uint32_t m_IntTableRowCount = 0;
};

// The sign vectors of rotation order row (0-5; others read as row 0).
void RotationOrderSigns(int32_t row, float4& s1, float4& s2);
// Euler angles in degrees as a quaternion in the row's order (not
// normalised again).
float4 EulerToQuaternion(float4 degrees, int32_t row);

// Every value of the output: from the buffer where bound (mask 1), else the
// default value with the default flag byte.
void ClipValuesToValueArray(const ValueArray& defaults, const ClipMuscleConstant& clip, const ClipValueBuffer& buffer,
    const ClipBindingTable& binding, uint32_t intTableStride, ValueArray& output, ValueArrayMask& mask, uint8_t defaultFlag);
// The masked positions, quaternions, scales and floats of the clip's start,
// stop and reference (the start without a reference pose).
void ClipStartStopReferenceValues(const ClipMuscleConstant& clip, const ClipBindingTable& binding, const ValueArrayMask& mask,
    ValueArray& start, ValueArray& stop, ValueArray& reference);
}
