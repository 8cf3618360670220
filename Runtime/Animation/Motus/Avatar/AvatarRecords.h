#pragma once
// The avatar and the per-Animator records an evaluation works on, each
// created and destroyed through the animator runtime allocator (every
// destroy accepts null):
// - AvatarConstant: the avatar, a blob whose references are offset
//   pointers; it owns only its three node maps. An Animator without an
//   avatar binds the empty one.
// - AvatarInputState (written before each evaluation), AvatarMemory (kept
//   between frames), AvatarEvalOutput and AvatarEvalWorkspace; they own
//   plain pointers.
// - PlayableEvalOutput: what each playable hands to the next.
// - ControllerLayerState, beside a controller playable's memory.
// - ClipSet: the header of an animation set, filled by its builder.
#include <cstdint>
#include <initializer_list>
#include "Runtime/Animation/Motus/Avatar/Human.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"
#include "Runtime/Animation/Motus/RootMotion/RootMotionFrame.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"

class AnimationClip;

namespace motus
{
struct ControllerConstant;

struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    // Where nothing drives a node.
    OffsetPtr<SkeletonPose> m_RestPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDs;
    // Null for a generic avatar.
    OffsetPtr<Human> m_Human;
    // Per human-skeleton node the avatar node with its id, or -1.
    uint32_t m_HumanToAvatarCount = 0;
    OffsetPtr<int32_t> m_HumanToAvatar;
    // Per avatar node the human-skeleton node, or -1.
    uint32_t m_AvatarToHumanCount = 0;
    OffsetPtr<int32_t> m_AvatarToHuman;
    // The node that carries a generic avatar's root motion (-1 none), its
    // reference transform and the chain that reaches it.
    int32_t m_RootMotionNodeIndex = -1;
    xform m_RootMotionNodeX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    // Per root-motion-skeleton node the avatar node with its id, or -1.
    uint32_t m_RootMotionCount = 0;
    OffsetPtr<int32_t> m_RootMotionMap;
};

// The human's offset pointer is set and its skeleton has a node.
bool AvatarHasHuman(const AvatarConstant& constant);

// References stored as given (null stays null). With a human: the two node
// maps between the human's and the avatar's skeletons; otherwise, with a
// root-motion node, the map of the root-motion skeleton. Null when the
// allocator fails.
// A human that is not sound (ValidateHuman) is dropped with one warning
// naming the avatar: the avatar is generic.
AvatarConstant* CreateAvatarConstant(const Skeleton* avatarSkeleton, const SkeletonPose* avatarSkeletonPose, const SkeletonPose* restPose,
    const Human* human, const Skeleton* rootMotionSkeleton, int32_t rootMotionNodeIndex, const xform& rootMotionNodeX, memory::Allocator& allocator,
    const char* avatarName = "");
// The constant of an Animator without an avatar: no references, no maps,
// root-motion node -1.
AvatarConstant* CreateEmptyAvatarConstant(memory::Allocator& allocator);
// Frees the maps and the record; what the references reach is not owned.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

struct AvatarInputState
{
    float m_DeltaTime = 0.0f;
    // The Animator's own.
    int32_t m_AnimatorIndex = -1;
    float m_AnimatorFactor = 1.0f;
    // Scales the feet-pivot correction.
    float m_PivotFactor = 1.0f;
    // Limits the foot goals' speed.
    bool m_FootHold = false;
    // The Animator's own.
    bool m_AnimatorFlagA = false;
    bool m_AnimatorFlagB = false;
    // Runs the foot-goal step; the Animator sets it before each evaluation.
    bool m_FootGoals = false;
};

AvatarInputState* CreateAvatarInputState(memory::Allocator& allocator);
void DestroyAvatarInputState(AvatarInputState* input, memory::Allocator& allocator);

struct AvatarMemory
{
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot = { 0.0f, 0.0f, 0.0f, 0.0f };
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;

    static const char* GetTypeString() { return "AvatarMemory"; }
    // The field list of the blob writer (the memory's clone); an xform is
    // its t, q and s in place.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (xform* x : { &m_AvatarX, &m_LeftFootX, &m_RightFootX })
        {
            transfer.Transfer(x->t, "t");
            transfer.Transfer(x->q, "q");
            transfer.Transfer(x->s, "s");
        }
        transfer.Transfer(m_Pivot, "m_Pivot");
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
    }
};

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);

struct AvatarEvalOutput
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValuesMask = nullptr;
    SkeletonPose* m_SkeletonPose = nullptr;
    SkeletonMatrixPose* m_SkeletonMatrixPose = nullptr;
    RootMotionFrame* m_RootMotion = nullptr;
    // The retarget step's copy of the evaluated pose.
    HumanPose* m_RetargetPose = nullptr;
    // The evaluated pose with its IK goals.
    HumanPose* m_HumanPose = nullptr;
    uint64_t m_Reserved = 0;
};

// Without humanOnly: a skeleton pose and a matrix pose when the avatar
// skeleton has nodes; with it the pose only, and only for a human avatar.
// Both human poses for a human avatar. Null when the allocator fails.
AvatarEvalOutput* CreateAvatarEvalOutput(const AvatarConstant& constant, bool humanOnly, memory::Allocator& allocator);
// With rootMotion a new frame; then the value array and its mask of the
// layout. False when the allocator fails.
bool InitAvatarEvalOutputValues(AvatarEvalOutput& output, bool rootMotion, const ValueArrayConstant* constant, memory::Allocator& allocator);
// Frees the frame, the value array and the mask, and clears the pointers.
void ReleaseAvatarEvalOutputValues(AvatarEvalOutput& output, memory::Allocator& allocator);
void DestroyAvatarEvalOutput(AvatarEvalOutput* output, memory::Allocator& allocator);

struct AvatarEvalWorkspace
{
    // Over the human's skeleton; null for a generic avatar.
    SkeletonPose* m_HumanPoses[3] = { nullptr, nullptr, nullptr };
    // This frame's root transform.
    xform m_RootX;
    // Asks the IK step to recompute the goals from the pose.
    bool m_RecomputeGoals = false;
    // Runs the IK and retarget steps.
    bool m_IKEnabled = false;
    bool m_Flags[2] = { false, false };
};

// The three poses for a human avatar with an avatar skeleton.
AvatarEvalWorkspace* CreateAvatarEvalWorkspace(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarEvalWorkspace(AvatarEvalWorkspace* workspace, memory::Allocator& allocator);

struct PlayableEvalOutput
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValuesMask = nullptr;
    RootMotionFrame* m_RootMotion = nullptr;
    int32_t m_FirstWord = 0;
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_SecondHumanPose = nullptr;
    int32_t m_SecondWord = 0;
};

// The value array and mask of the layout; a frame with rootMotion or
// human; one human pose with human, and a second unless noSecondPose. Null
// when the allocator fails.
PlayableEvalOutput* CreatePlayableEvalOutput(const ValueArrayConstant* constant, bool rootMotion, bool human, bool noSecondPose,
    memory::Allocator& allocator);
void DestroyPlayableEvalOutput(PlayableEvalOutput* output, memory::Allocator& allocator);
// Between two outputs made with the same options: values and mask, the
// frame under the selection rules of CopyRootMotionFrame, and with human
// the poses under the mask (the second where the destination has one).
void CopyPlayableEvalOutput(const PlayableEvalOutput& source, PlayableEvalOutput& destination, bool rootMotion, bool human,
    const HumanPoseMask& mask);
// Nothing without a frame; else the frame initialised, with human the poses
// reset, and both words 0.
void ResetPlayableEvalOutput(PlayableEvalOutput& output, bool human);

struct ControllerLayerStateEntry
{
    uint64_t m_Words[3] = { 0, 0, 0 };
};

struct ControllerLayerState
{
    float m_Weight = 1.0f;
    uint64_t m_Words[2] = { 0, 0 };
    ControllerLayerStateEntry* m_Layers = nullptr;
};

// One entry per layer of the controller constant.
ControllerLayerState* CreateControllerLayerState(const ControllerConstant& controller, memory::Allocator& allocator);
void DestroyControllerLayerState(ControllerLayerState* state, memory::Allocator& allocator);

// A controller constant assembled block by block at run time (not a loaded
// blob): frees its layer and state machine arrays, then the record. The
// caller has torn down what those arrays point at.
void DestroyRuntimeControllerConstant(ControllerConstant* controller, memory::Allocator& allocator);

const int32_t kClipSetEntryArrayCount = 7;

struct ClipSetEntry
{
    AnimationClip* m_Clip = nullptr;
    int32_t m_Word = 0;
    // Blocks of the set's allocator, freed with the set.
    void* m_Arrays[kClipSetEntryArrayCount] = {};
    const ValueArrayConstant* m_ValueLayout = nullptr;
};

struct ClipSet
{
    uint32_t m_ClipCount = 0;
    ClipSetEntry* m_Entries = nullptr;
    // Owned by the set.
    ValueArrayConstant* m_ValueConstant = nullptr;
    int32_t m_FirstWord = -1;
    int32_t m_SecondWord = -1;
    bool m_HasRootMotion = false;
};

// Entries zeroed; null when the allocator fails.
ClipSet* CreateClipSet(uint32_t clipCount, memory::Allocator& allocator);
// Each entry's arrays, the entries, the value constant, then the header.
void DestroyClipSet(ClipSet* set, memory::Allocator& allocator);
}
