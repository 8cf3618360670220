/*
 * Builds and frees the records an avatar evaluation works on, all through an allocator the caller
 * passes in. A create function makes the record with its members at their defaults, then fills in
 * the owned blocks; when one of those allocations fails, the half-built record goes to its own
 * destroy function and the caller gets null. This works because members not yet filled are null,
 * which the destroy path accepts. The avatar constant comes first: whether it kept its human
 * decides which poses the output and the workspace receive. No record stores its allocator, so a
 * destroy needs the one that created it.
 */
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"

#include <algorithm>
#include <memory>
#include <new>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Animation/Motus/Avatar/HumanValidation.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

namespace motus
{
namespace
{
    using memory::DeleteRecord;
    using memory::NewRecord;

    // Treats a missing skeleton like one without nodes, so AvatarHasHuman can test a single
    // number.
    uint32_t AvatarNodeCountOf(const Skeleton* skeleton)
    {
        return skeleton != nullptr ? skeleton->m_NodeCount : 0;
    }

    // Turns a null pointer into one shared default-constructed skeleton, so the callers go
    // straight to their node-count tests without a null check of their own.
    const Skeleton& SkeletonOrEmpty(const Skeleton* skeleton)
    {
        static const Skeleton kNoNodes;
        return skeleton != nullptr ? *skeleton : kNoNodes;
    }

    // A zeroed map of count entries (none for 0); false when it was wanted
    // but the allocator failed.
    bool AllocateAvatarNodeMap(uint32_t count, uint32_t& countField, OffsetPtr<int32_t>& mapField, memory::Allocator& allocator)
    {
        // The count is written before the allocation, so a failed map leaves a count without an
        // array. The caller answers false by destroying the whole constant, so nobody reads that
        // pair.
        countField = count;
        if (count == 0)
            return true;
        int32_t* map = static_cast<int32_t*>(allocator.Allocate(sizeof(int32_t) * count, 4));
        if (map == nullptr)
            return false;
        // Zero is a real node index, not the mark for "none" (that is -1), so the map means
        // nothing until a map builder has run over it.
        std::fill(map, map + count, 0);
        mapField.Reset(map);
        return true;
    }

    // Takes the pointer by reference so that the member itself becomes null. A second release then
    // only passes null on, which lets DestroyAvatarEvalOutput release the values whether or not
    // the caller has already done so.
    template<class Pointer, class Destroy>
    void ReleaseOutputMember(Pointer*& pointer, Destroy destroy, memory::Allocator& allocator)
    {
        destroy(pointer, allocator);
        pointer = nullptr;
    }

    // Has the same shape as DestroyValueArray, so ReleaseOutputMember can take either as its
    // destroy argument.
    void DestroyOwnedFrame(RootMotionFrame* frame, memory::Allocator& allocator)
    {
        DeleteRecord(frame, allocator);
    }

    void DestroyOwnedHumanPose(HumanPose* pose, memory::Allocator& allocator)
    {
        DeleteRecord(pose, allocator);
    }
}

// A human whose skeleton is null counts as having 0 nodes and gives false. CreateAvatarEvalOutput
// and CreateAvatarEvalWorkspace both ask here, so they agree on which avatars get human poses.
bool AvatarHasHuman(const AvatarConstant& constant)
{
    const Human* human = constant.m_Human.Get();
    return human != nullptr && AvatarNodeCountOf(human->m_Skeleton.Get()) != 0;
}

AvatarConstant* CreateAvatarConstant(const Skeleton* avatarSkeleton, const SkeletonPose* avatarSkeletonPose, const SkeletonPose* restPose,
    const Human* human, const Skeleton* rootMotionSkeleton, int32_t rootMotionNodeIndex, const xform& rootMotionNodeX, memory::Allocator& allocator,
    const char* avatarName)
{
    // Validation comes before the human is stored, so a rejected one leaves no trace in the
    // constant. Nulling the local also sends the code below to the generic branch, where a
    // root-motion node still gets its map.
    if (human != nullptr && !ValidateHuman(*human, avatarName))
        human = nullptr;
    AvatarConstant* constant = NewRecord<AvatarConstant>(allocator, 16);
    if (constant == nullptr)
        return nullptr;
    // The casts only fit the const pointers to the fields' types; nothing in this function writes
    // through them. The constant does not own these targets, so the caller keeps them alive for as
    // long as the constant is used.
    constant->m_AvatarSkeleton.Reset(const_cast<Skeleton*>(avatarSkeleton));
    constant->m_AvatarSkeletonPose.Reset(const_cast<SkeletonPose*>(avatarSkeletonPose));
    constant->m_RestPose.Reset(const_cast<SkeletonPose*>(restPose));
    constant->m_Human.Reset(const_cast<Human*>(human));
    constant->m_RootMotionSkeleton.Reset(const_cast<Skeleton*>(rootMotionSkeleton));
    constant->m_RootMotionNodeIndex = rootMotionNodeIndex;
    constant->m_RootMotionNodeX = rootMotionNodeX;
    const Skeleton& avatar = SkeletonOrEmpty(avatarSkeleton);
    bool allocated = true;
    // The two kinds of map exclude each other: with a human the root-motion map stays empty even
    // when a root-motion node is given, though its index, transform and skeleton have been stored
    // above.
    if (human != nullptr)
    {
        const Skeleton& humanSkeleton = SkeletonOrEmpty(human->m_Skeleton.Get());
        // Each map is sized by the skeleton it is indexed with: 3 human nodes and 4 avatar nodes
        // give counts 3 and 4. The second map is not requested once the first has failed.
        allocated = AllocateAvatarNodeMap(humanSkeleton.m_NodeCount, constant->m_HumanToAvatarCount, constant->m_HumanToAvatar, allocator)
            && AllocateAvatarNodeMap(avatar.m_NodeCount, constant->m_AvatarToHumanCount, constant->m_AvatarToHuman, allocator);
        if (allocated && humanSkeleton.m_NodeCount != 0)
            BuildSkeletonNodeMap(constant->m_HumanToAvatar.Get(), humanSkeleton, avatar);
        // Has to follow the build above, because the inversion reads the finished human-to-avatar
        // map. With human ids 7, 8, 9 and avatar ids 8, 20, 7, 30 that map is 2, 0, -1 and its
        // inverse is 1, -1, 0, -1.
        if (allocated && avatar.m_NodeCount != 0)
            InvertSkeletonNodeMap(constant->m_AvatarToHuman.Get(), constant->m_HumanToAvatar.Get(), humanSkeleton, avatar);
    }
    else if (rootMotionNodeIndex != -1)
    {
        // Without a root-motion skeleton the chain has no nodes and the map stays null. Chain ids
        // 20, 30 against avatar ids 8, 20, 7, 30 give the map 1, 3.
        const Skeleton& chain = SkeletonOrEmpty(rootMotionSkeleton);
        allocated = AllocateAvatarNodeMap(chain.m_NodeCount, constant->m_RootMotionCount, constant->m_RootMotionMap, allocator);
        if (allocated && chain.m_NodeCount != 0)
            BuildSkeletonNodeMap(constant->m_RootMotionMap.Get(), chain, avatar);
    }
    if (!allocated)
    {
        // Frees whichever map was made before the failure; the skeletons, poses and human stored
        // above are left to their owner.
        DestroyAvatarConstant(constant, allocator);
        return nullptr;
    }
    return constant;
}

AvatarConstant* CreateEmptyAvatarConstant(memory::Allocator& allocator)
{
    // No human and index -1 skip both map branches, so the record is the only allocation that can
    // fail here.
    return CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The map pointers live inside the record, so the maps have to go before it.
    allocator.Deallocate(constant->m_HumanToAvatar.Get());
    allocator.Deallocate(constant->m_AvatarToHuman.Get());
    allocator.Deallocate(constant->m_RootMotionMap.Get());
    DeleteRecord(constant, allocator);
}

AvatarInputState* CreateAvatarInputState(memory::Allocator& allocator)
{
    // Alignment 4 is enough: the members are floats, 32-bit integers and bools. The records that
    // hold transforms or pointers ask for more.
    return NewRecord<AvatarInputState>(allocator, 4);
}

void DestroyAvatarInputState(AvatarInputState* input, memory::Allocator& allocator)
{
    DeleteRecord(input, allocator);
}

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    return NewRecord<AvatarMemory>(allocator, 16);
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    DeleteRecord(memory, allocator);
}

// The value array, its mask and the root-motion frame stay null here; InitAvatarEvalOutputValues
// adds them once the value layout is known. A generic avatar with humanOnly gets a record without
// any pose, which is still a success.
AvatarEvalOutput* CreateAvatarEvalOutput(const AvatarConstant& constant, bool humanOnly, memory::Allocator& allocator)
{
    AvatarEvalOutput* output = NewRecord<AvatarEvalOutput>(allocator, 16);
    if (output == nullptr)
        return nullptr;
    const Skeleton& avatar = SkeletonOrEmpty(constant.m_AvatarSkeleton.Get());
    const bool human = AvatarHasHuman(constant);
    bool allocated = true;
    if (avatar.m_NodeCount != 0 && (!humanOnly || human))
    {
        output->m_SkeletonPose = CreateSkeletonPose(avatar, allocator);
        // A failure is only noted, not acted on: the remaining allocations still run, and the
        // single check at the end frees everything together.
        allocated = output->m_SkeletonPose != nullptr;
        if (!humanOnly)
        {
            output->m_SkeletonMatrixPose = CreateSkeletonMatrixPose(avatar, allocator);
            allocated = allocated && output->m_SkeletonMatrixPose != nullptr;
        }
    }
    if (human)
    {
        output->m_RetargetPose = NewRecord<HumanPose>(allocator, 16);
        output->m_HumanPose = NewRecord<HumanPose>(allocator, 16);
        allocated = allocated && output->m_RetargetPose != nullptr && output->m_HumanPose != nullptr;
    }
    if (!allocated)
    {
        DestroyAvatarEvalOutput(output, allocator);
        return nullptr;
    }
    return output;
}

// Expects the three pointers to be null, as they are after creation or after
// ReleaseAvatarEvalOutputValues, because it overwrites them without freeing. Without rootMotion
// the frame pointer is not touched.
bool InitAvatarEvalOutputValues(AvatarEvalOutput& output, bool rootMotion, const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (rootMotion)
    {
        output.m_RootMotion = NewRecord<RootMotionFrame>(allocator, 16);
        if (output.m_RootMotion == nullptr)
            return false;
    }
    output.m_Values = CreateValueArray(constant, allocator);
    output.m_ValuesMask = CreateValueArrayMask(constant, allocator);
    if (output.m_Values == nullptr || output.m_ValuesMask == nullptr)
    {
        // Either allocation may have failed alone. The release drops the one that was made and the
        // frame with it, so a false result leaves the output without values.
        ReleaseAvatarEvalOutputValues(output, allocator);
        return false;
    }
    return true;
}

// Leaves the poses in place, so an output can be given values of another layout without being
// rebuilt.
void ReleaseAvatarEvalOutputValues(AvatarEvalOutput& output, memory::Allocator& allocator)
{
    ReleaseOutputMember(output.m_RootMotion, DestroyOwnedFrame, allocator);
    ReleaseOutputMember(output.m_Values, DestroyValueArray, allocator);
    ReleaseOutputMember(output.m_ValuesMask, DestroyValueArrayMask, allocator);
}

void DestroyAvatarEvalOutput(AvatarEvalOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // Safe to run after an earlier release: the pointers are null by then and nothing is freed
    // twice.
    ReleaseAvatarEvalOutputValues(*output, allocator);
    DestroySkeletonPose(output->m_SkeletonPose, allocator);
    DestroySkeletonMatrixPose(output->m_SkeletonMatrixPose, allocator);
    DestroyOwnedHumanPose(output->m_RetargetPose, allocator);
    DestroyOwnedHumanPose(output->m_HumanPose, allocator);
    DeleteRecord(output, allocator);
}

AvatarEvalWorkspace* CreateAvatarEvalWorkspace(const AvatarConstant& constant, memory::Allocator& allocator)
{
    AvatarEvalWorkspace* workspace = NewRecord<AvatarEvalWorkspace>(allocator, 16);
    // Two outcomes share this return: null when the record could not be made, or a workspace with
    // three null poses for a generic avatar. Callers recognise a generic avatar by the poses, not
    // by the result.
    if (workspace == nullptr || !AvatarHasHuman(constant) || constant.m_AvatarSkeleton.IsNull())
        return workspace;
    // AvatarHasHuman has already established that the human and its skeleton are there, so neither
    // needs a check.
    const Skeleton& humanSkeleton = *constant.m_Human->m_Skeleton;
    // Iterates by reference so that each pose lands in the workspace at once. If the second
    // allocation fails, the destroy call finds the first pose to free and the third still null.
    for (SkeletonPose*& pose : workspace->m_HumanPoses)
    {
        pose = CreateSkeletonPose(humanSkeleton, allocator);
        if (pose == nullptr)
        {
            DestroyAvatarEvalWorkspace(workspace, allocator);
            return nullptr;
        }
    }
    return workspace;
}

void DestroyAvatarEvalWorkspace(AvatarEvalWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (SkeletonPose* pose : workspace->m_HumanPoses)
        DestroySkeletonPose(pose, allocator);
    DeleteRecord(workspace, allocator);
}

PlayableEvalOutput* CreatePlayableEvalOutput(const ValueArrayConstant* constant, bool rootMotion, bool human, bool noSecondPose,
    memory::Allocator& allocator)
{
    PlayableEvalOutput* output = NewRecord<PlayableEvalOutput>(allocator, 16);
    if (output == nullptr)
        return nullptr;
    output->m_Values = CreateValueArray(constant, allocator);
    output->m_ValuesMask = CreateValueArrayMask(constant, allocator);
    bool allocated = output->m_Values != nullptr && output->m_ValuesMask != nullptr;
    // A human output gets a frame even without root motion. ResetPlayableEvalOutput depends on
    // that: it returns at a missing frame, before it would reach the human poses.
    if (rootMotion || human)
    {
        output->m_RootMotion = NewRecord<RootMotionFrame>(allocator, 16);
        allocated = allocated && output->m_RootMotion != nullptr;
    }
    if (human)
    {
        output->m_HumanPose = NewRecord<HumanPose>(allocator, 16);
        allocated = allocated && output->m_HumanPose != nullptr;
        if (!noSecondPose)
        {
            output->m_SecondHumanPose = NewRecord<HumanPose>(allocator, 16);
            allocated = allocated && output->m_SecondHumanPose != nullptr;
        }
    }
    if (!allocated)
    {
        DestroyPlayableEvalOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyPlayableEvalOutput(PlayableEvalOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // Members that the creation flags left out are null, so each one can be handed to its destroy
    // function without looking at the flags again.
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValuesMask, allocator);
    DestroyOwnedFrame(output->m_RootMotion, allocator);
    DestroyOwnedHumanPose(output->m_HumanPose, allocator);
    DestroyOwnedHumanPose(output->m_SecondHumanPose, allocator);
    DeleteRecord(output, allocator);
}

// Writes into the blocks the destination already has and allocates nothing. Where the destination
// has a second human pose the source must have one too, since only the destination's is checked.
void CopyPlayableEvalOutput(const PlayableEvalOutput& source, PlayableEvalOutput& destination, bool rootMotion, bool human,
    const HumanPoseMask& mask)
{
    CopyValueArray(*source.m_Values, *destination.m_Values);
    CopyValueArrayMask(*source.m_ValuesMask, *destination.m_ValuesMask);
    if (source.m_RootMotion != nullptr && destination.m_RootMotion != nullptr)
        CopyRootMotionFrame(*destination.m_RootMotion, *source.m_RootMotion, rootMotion, human, mask);
    if (!human)
        return;
    CopyHumanPoseMasked(*destination.m_HumanPose, *source.m_HumanPose, mask);
    if (destination.m_SecondHumanPose != nullptr)
        CopyHumanPoseMasked(*destination.m_SecondHumanPose, *source.m_SecondHumanPose, mask);
}

void ResetPlayableEvalOutput(PlayableEvalOutput& output, bool human)
{
    // The frame gates the whole reset: without one even the two words keep their values, whatever
    // human says. The value array and the mask are not reset in either case.
    if (output.m_RootMotion == nullptr)
        return;
    InitRootMotionFrame(*output.m_RootMotion);
    if (human)
    {
        // The first human pose is used unchecked, so human may be true only for an output with a
        // frame if it was also created with human.
        ResetHumanPose(*output.m_HumanPose);
        if (output.m_SecondHumanPose != nullptr)
            ResetHumanPose(*output.m_SecondHumanPose);
    }
    output.m_FirstWord = 0;
    output.m_SecondWord = 0;
}

ControllerLayerState* CreateControllerLayerState(const ControllerConstant& controller, memory::Allocator& allocator)
{
    const uint32_t layerCount = controller.m_LayerCount;
    ControllerLayerState* state = NewRecord<ControllerLayerState>(allocator, 8);
    if (state == nullptr || layerCount == 0)
        return state;
    void* entries = allocator.Allocate(sizeof(ControllerLayerStateEntry) * layerCount, alignof(ControllerLayerStateEntry));
    if (entries == nullptr)
    {
        DestroyControllerLayerState(state, allocator);
        return nullptr;
    }
    // The state records no layer count, so code that indexes these entries must take the bound
    // from the same controller constant.
    state->m_Layers = static_cast<ControllerLayerStateEntry*>(entries);
    std::uninitialized_fill_n(state->m_Layers, layerCount, ControllerLayerStateEntry());
    return state;
}

void DestroyControllerLayerState(ControllerLayerState* state, memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    allocator.Deallocate(state->m_Layers);
    DeleteRecord(state, allocator);
}

void DestroyRuntimeControllerConstant(ControllerConstant* controller, memory::Allocator& allocator)
{
    if (controller == nullptr)
        return;
    // Each array must be its own block of this allocator, as the record is. The offset pointers
    // inside the arrays are not followed.
    allocator.Deallocate(controller->m_LayerArray.Get());
    allocator.Deallocate(controller->m_StateMachineArray.Get());
    DeleteRecord(controller, allocator);
}

ClipSet* CreateClipSet(uint32_t clipCount, memory::Allocator& allocator)
{
    ClipSet* set = NewRecord<ClipSet>(allocator, 8);
    if (set == nullptr || clipCount == 0)
        return set;
    void* entries = allocator.Allocate(sizeof(ClipSetEntry) * clipCount, alignof(ClipSetEntry));
    if (entries == nullptr)
    {
        DestroyClipSet(set, allocator);
        return nullptr;
    }
    set->m_Entries = static_cast<ClipSetEntry*>(entries);
    // Constructs the entries in raw memory and makes all their array pointers null, so
    // DestroyClipSet can also free a set that its builder filled only in part.
    std::uninitialized_fill_n(set->m_Entries, clipCount, ClipSetEntry());
    // Set only now that the entries exist. On the failure path above the count is still 0, so the
    // loop in DestroyClipSet does not touch the null entry pointer.
    set->m_ClipCount = clipCount;
    return set;
}

void DestroyClipSet(ClipSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The array pointers are stored in the entries, so the arrays go first. An entry's clip and
    // value layout are not freed, as the set does not own them.
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
        for (void* array : set->m_Entries[i].m_Arrays)
            allocator.Deallocate(array);
    allocator.Deallocate(set->m_Entries);
    DestroyValueArrayConstant(set->m_ValueConstant, allocator);
    DeleteRecord(set, allocator);
}
}
