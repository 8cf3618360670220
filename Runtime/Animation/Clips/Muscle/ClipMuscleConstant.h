#pragma once
// A clip in the form the animator evaluates: the delta human pose, the root
// and foot transforms at the clip's ends, timing and loop settings, and the
// curves split into a key-framed part, a sampled part and a constant part,
// with the value array constant that names the values. The whole constant is
// one relocatable blob in the clip's chained allocator: every inner pointer
// is an OffsetPtr and every array comes from the same allocator, never freed
// one by one.
//
// The curves are numbered in one sequence: the streamed part's curves, then
// the dense part's, then the constant ones; evaluation yields one float per
// curve in that order.
#include <cstdint>
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"
#include "Runtime/Animation/Motus/Math/Xform.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
namespace memory
{
class Allocator;
}

// Frames of (time, key count, then per key: curve index and the cubic's four
// coefficients c0..c3 of value c0 d^3 + c1 d^2 + c2 d + c3, d = t - time),
// all 32-bit words, in ascending time; the last frame lies past every
// sampled time.
struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

// m_FrameCount frames of m_CurveCount floats, m_SampleRate frames a second
// from m_BeginTime on.
struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

// One value per constant curve.
struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

const int32_t kClipIndexArrayCount = 161;

struct ClipMuscleConstant
{
    // Identity transforms, stop time 1, every index -1, only the start at
    // origin and keep original height flags set.
    ClipMuscleConstant();

    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_StopX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    float4 m_AverageSpeed = { 0.0f, 0.0f, 0.0f, 0.0f };
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    int32_t m_IndexArray[kClipIndexArrayCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    uint32_t m_ValueArrayReferencePoseCount = 0;
    OffsetPtr<float> m_ValueArrayReferencePose;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_StartAtOrigin = true;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
};

// A default constant with its Clip and empty ValueArrayConstant, from the
// allocator; null when it cannot serve them.
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator);
// The Clip and its binding, created zeroed when missing; false when the
// allocator cannot serve them.
bool CompleteClipMuscleConstant(ClipMuscleConstant& constant, memory::Allocator& allocator);
// Null when the dense part's samples are not frame count x curve count, or a
// count is negative: the evaluator would sample past the array.
const char* FindClipMuscleConstantFault(const ClipMuscleConstant& constant);
}
