#pragma once
// The root motion of a generic avatar taken out of its pose: the avatar's
// root-motion chain is posed from the values, its top node is replaced by
// the frame's reference transform (which carries the motion the clip's
// root curves gave), and the chain is written back relative to it, so the
// bone's motion lives only in the root motion frame.
#include <cstdint>

namespace motus
{
struct AvatarConstant;
struct RootMotionFrame;
struct SkeletonValueBindings;
struct ValueArray;
}

// The chain's value entries, one binding per node of the avatar's
// root-motion skeleton. Loop start and stop values are reworked against
// the frame's start and stop references when loopBlend is set (both must
// then be given), the current values against its motion reference. Nothing
// happens for an avatar without a root-motion node or chain.
void ExtractGenericRootMotion(const motus::AvatarConstant& avatar, const motus::SkeletonValueBindings& chainBindings,
    const motus::RootMotionFrame& frame, motus::ValueArray& current, motus::ValueArray* loopStart, motus::ValueArray* loopStop, bool loopBlend);
