/*
 * Builds transforms and human poses by looking up each built-in slot's curve in the clip's index
 * array and reading that curve from a table. SlotValues hides which table it is: SampledSlots
 * wraps a sampled buffer, EndSlots the start or stop members of a delta table. Transform and Pose
 * are both built on its Read, so one fallback rule covers missing curves everywhere.
 */
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"

#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"

namespace motus
{
namespace
{
    const int32_t kFirstMuscleSlot = 42;
    // The finger ranges have 20 slots a hand, 97 to 116 and 117 to 136, directly followed by the
    // translation slots.
    const int32_t kFirstLeftFingerSlot = 97;
    const int32_t kFirstRightFingerSlot = 117;
    const int32_t kFirstTDoFSlot = 137;

    // Reads the curve bound to a slot from some table of per-curve values;
    // fallback for an unbound slot or a curve past the table.
    struct SlotValues
    {
        // Everything here is borrowed, so a SlotValues must not outlive the clip or the table.
        // Either values or deltas is set, and values wins in Read.
        const ClipMuscleConstant& clip;
        const float* values;
        const ValueDelta* deltas;
        uint32_t count;
        bool stop;

        float Read(int32_t slot, float fallback) const
        {
            // The slot itself is not checked and must lie within the index array.
            const int32_t curve = clip.m_IndexArray[slot];
            if (curve < 0 || uint32_t(curve) >= count)
                return fallback;
            if (values != nullptr)
                return values[curve];
            return stop ? deltas[curve].m_Stop : deltas[curve].m_Start;
        }

        xform Transform(int32_t first) const
        {
            xform x;
            x.t = float4{ Read(first, 0.0f), Read(first + 1, 0.0f), Read(first + 2, 0.0f), 0.0f };
            // With w falling back to 1, a group without rotation curves gives the identity and not
            // a zero quaternion, which has no direction to normalise.
            x.q = QuatNormalize(float4{ Read(first + 3, 0.0f), Read(first + 4, 0.0f), Read(first + 5, 0.0f), Read(first + 6, 1.0f) });
            return x;
        }

        void Pose(HumanPose& pose) const
        {
            pose.m_RootX = Transform(kClipRootSlot);
            for (int32_t g = 0; g < kHumanGoalCount; ++g)
            {
                // Goal g starts at slot 14 + 7 * g, so goal 1 reads from 21, the right foot. Only
                // translation and rotation are written; the goal's other members keep their
                // values.
                const xform goal = Transform(kClipLeftFootSlot + 7 * g);
                pose.m_GoalArray[g].m_X.t = goal.t;
                pose.m_GoalArray[g].m_X.q = goal.q;
            }
            for (int32_t m = 0; m < kHumanMuscleCount; ++m)
                pose.m_DoFArray[m] = Read(kFirstMuscleSlot + m, 0.0f);
            for (int32_t f = 0; f < kHandDoFCount; ++f)
            {
                pose.m_LeftHandPose.m_DoFArray[f] = Read(kFirstLeftFingerSlot + f, 0.0f);
                pose.m_RightHandPose.m_DoFArray[f] = Read(kFirstRightFingerSlot + f, 0.0f);
            }
            for (int32_t d = 0; d < kHumanTDoFCount; ++d)
            {
                // Three slots per entry: d = 2 reads 143, 144 and 145.
                const int32_t first = kFirstTDoFSlot + 3 * d;
                pose.m_TDoFArray[d] = float4{ Read(first, 0.0f), Read(first + 1, 0.0f), Read(first + 2, 0.0f), 0.0f };
            }
        }
    };

    SlotValues SampledSlots(const ClipMuscleConstant& clip, const ClipValueBuffer& values)
    {
        // A null array is given the count 0, so Read returns the fallback before it touches a
        // pointer.
        return SlotValues{ clip, values.m_Values, nullptr, values.m_Values != nullptr ? values.m_Count : 0, false };
    }

    SlotValues EndSlots(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t count, bool stop)
    {
        return SlotValues{ clip, nullptr, deltas, deltas != nullptr ? count : 0, stop };
    }

    bool AnySlotBound(const ClipMuscleConstant& clip, int32_t first)
    {
        // Only the index array is consulted, so a bound slot counts even if its curve lies past
        // the value table.
        for (int32_t slot = first; slot < first + 7; ++slot)
            if (clip.m_IndexArray[slot] != -1)
                return true;
        return false;
    }
}

xform ClipTransformFromValues(const ClipMuscleConstant& clip, const ClipValueBuffer& values, int32_t firstSlot)
{
    return SampledSlots(clip, values).Transform(firstSlot);
}

xform ClipTransformAtStart(const ClipMuscleConstant& clip, int32_t firstSlot)
{
    return EndSlots(clip, clip.m_ValueArrayDelta.Get(), clip.m_ValueArrayDeltaCount, false).Transform(firstSlot);
}

xform ClipTransformAtStop(const ClipMuscleConstant& clip, int32_t firstSlot)
{
    return EndSlots(clip, clip.m_ValueArrayDelta.Get(), clip.m_ValueArrayDeltaCount, true).Transform(firstSlot);
}

void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const ClipValueBuffer& values, HumanPose& pose)
{
    SampledSlots(clip, values).Pose(pose);
}

// Reads the table passed in, not the clip's own deltas; the clip supplies only the slot bindings.
void HumanPoseFromClipStart(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t count, HumanPose& pose)
{
    EndSlots(clip, deltas, count, false).Pose(pose);
}

bool HasMotionCurves(const ClipMuscleConstant& clip)
{
    return AnySlotBound(clip, kClipMotionSlot);
}

bool HasRootCurves(const ClipMuscleConstant& clip)
{
    return AnySlotBound(clip, kClipRootSlot);
}
}
