/*
 * Takes the root bone's motion out of a generic avatar's values by a round trip: values to local
 * pose, local to global, the top node swapped for a reference transform, then back to local and
 * into the values. ExtractGenericRootMotion owns the scratch poses and runs that step on the
 * current values, and on the loop start and stop values when they are blended, each against its
 * own reference from the frame.
 */
#include "Runtime/Animation/Playables/GenericRootMotion.h"
#include "Runtime/Animation/Motus/Avatar/AvatarSteps.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"

using namespace motus;

namespace
{
// The chain node that carries the avatar's root-motion bone: the one the
// chain's map pairs with it, else the chain's last node.
int32_t RootMotionChainNode(const AvatarConstant& avatar, const Skeleton& chain)
{
    const int32_t* map = avatar.m_RootMotionMap.Get();
    // Bounded by both counts, so a match is always a valid chain node even when the map is longer
    // than the chain.
    for (uint32_t i = 0; map != nullptr && i < avatar.m_RootMotionCount && i < chain.m_NodeCount; ++i)
        if (map[i] == avatar.m_RootMotionNodeIndex)
            return int32_t(i);
    return int32_t(chain.m_NodeCount) - 1;
}

// One set of scratch poses serves several runs, so runs must follow one another and nothing in
// local or global carries over between them.
struct GenericRootStep
{
    const Skeleton& chain;
    const SkeletonPose& defaults;
    const SkeletonValueBindings& bindings;
    int32_t bone;
    SkeletonPose& local;
    SkeletonPose& global;

    void Run(const xform& reference, ValueArray& values)
    {
        // Nodes the defaults do not reach start from identity in every step.
        for (uint32_t n = 0; n < local.m_Count; ++n)
            local.m_X.Get()[n] = xform();
        SkeletonPoseFromValues(chain, defaults, values, bindings, local, nullptr, 0);
        SkeletonPoseLocalToGlobal(chain, local, global);
        // Swapped only after the global pose is built, so the bone keeps its old global place.
        // With the top at 1, the bone 2 further on and a reference at 2, the bone is at 3 globally
        // and becomes 1 locally.
        global.m_X.Get()[0] = reference;
        // When the bone is the top node itself there is nothing below it to rebase.
        if (bone >= 1)
            SkeletonPoseGlobalToLocalChain(chain, global, local, bone, 1);
        // Clears the top node's own motion; left in the values, it would count a second time
        // beside the frame's.
        local.m_X.Get()[0] = xform();
        ValuesFromSkeletonPose(chain.m_NodeCount, local, bindings, values);
    }
};
}

void ExtractGenericRootMotion(const AvatarConstant& avatar, const SkeletonValueBindings& chainBindings, const RootMotionFrame& frame,
    ValueArray& current, ValueArray* loopStart, ValueArray* loopStop, bool loopBlend)
{
    const Skeleton* chain = avatar.m_RootMotionSkeleton.Get();
    // An empty chain must stop here, because each run writes node 0.
    if (avatar.m_RootMotionNodeIndex == -1 || chain == nullptr || chain->m_NodeCount == 0)
        return;
    memory::MotusAllocator temp(kMemTempJobAlloc);
    SkeletonPose* local = CreateSkeletonPose(*chain, temp);
    SkeletonPose* global = CreateSkeletonPose(*chain, temp);
    // Made only when the avatar has no default pose of its own, and stays null otherwise, so the
    // cleanup below does not destroy the avatar's pose.
    SkeletonPose* identity = avatar.m_RootMotionSkeletonPose.IsNull() ? CreateSkeletonPose(*chain, temp) : nullptr;
    const SkeletonPose* defaults = identity != nullptr ? identity : avatar.m_RootMotionSkeletonPose.Get();
    // If a pose could not be created, the values are left as they were.
    if (local != nullptr && global != nullptr && defaults != nullptr)
    {
        GenericRootStep step{ *chain, *defaults, chainBindings, RootMotionChainNode(avatar, *chain), *local, *global };
        if (loopBlend && loopStart != nullptr && loopStop != nullptr)
        {
            step.Run(frame.m_StartX, *loopStart);
            step.Run(frame.m_StopX, *loopStop);
        }
        step.Run(frame.m_MotionX, current);
    }
    DestroySkeletonPose(identity, temp);
    DestroySkeletonPose(global, temp);
    DestroySkeletonPose(local, temp);
}
