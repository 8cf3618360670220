/*
 * Defines the record tree an evaluator walks: the controller points to layers and state machines,
 * a machine to its states, transitions and selectors, and a state to its transitions and blend
 * trees. Links across that tree are numbers instead of pointers, such as a layer's state machine
 * index or a transition's destination. A count and its array are separate fields that nothing
 * keeps in step, so whoever fills a record must set both. ElementOf is the checked access to
 * arrays of pointers.
 */
#pragma once
// The controller constant: an animator controller compiled into one blob of
// plain records that refer to each other through offset pointers and
// counted arrays (a 32-bit count beside an offset pointer to the elements),
// all carved from the controller's chained allocator. Records start with
// the defaults of their stored form; readers and the authoring tool fill
// them, the evaluators only read them.
#include <cstdint>
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
// A destination of this value or more names selector (value - 30000).
constexpr uint32_t kSelectorStateBase = 30000;
// No state, no clip, no parameter: all 32 bits set.
constexpr uint32_t kNoIndex = ~uint32_t(0);

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

struct ConditionConstant
{
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    uint32_t m_ConditionCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant> > m_ConditionConstantArray;
    // Below 30000 this is a state of the machine; from there on it is a selector. For example, 4
    // names state 4 and 30002 names selector 2.
    uint32_t m_DestinationState = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    float m_ExitTime = 0.9f;
    bool m_HasExitTime = false;
    bool m_HasFixedDuration = false;
    int32_t m_InterruptionSource = 0;
    bool m_OrderedInterruption = true;
    bool m_CanTransitionToSelf = false;
};

struct SelectorTransitionConstant
{
    uint32_t m_Destination = 0;
    uint32_t m_ConditionCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant> > m_ConditionConstantArray;
};

struct SelectorStateConstant
{
    uint32_t m_TransitionCount = 0;
    OffsetPtr<OffsetPtr<SelectorTransitionConstant> > m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    bool m_IsEntry = false;
};

struct Blend1dDataConstant
{
    uint32_t m_ChildThresholdCount = 0;
    // One threshold per child, in ascending order, because the input is clamped between the first
    // and the last. Equal neighbours are allowed and both get full weight at their shared value.
    OffsetPtr<float> m_ChildThresholdArray;
};

// The other children, by number, that limit one child's weight in the freeform kinds. Leaving a
// child out of the list means its band is not considered.
struct MotionNeighborList
{
    uint32_t m_NeighborCount = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
};

// Positions serve every planar kind, while the pair data and neighbour lists serve the freeform
// ones. Pair arrays hold an entry for each ordered pair, the first child varying fastest: with two
// children, the pair from child 1 to child 0 is at index 1. The magnitudes are needed by the
// directional freeform kind, and the cartesian one works without them.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendDirectDataConstant
{
    uint32_t m_ChildBlendEventIDCount = 0;
    // One parameter id per child, in child order; the parameter's value is the child's weight
    // before any scaling.
    OffsetPtr<uint32_t> m_ChildBlendEventIDArray;
    // Scales the children only when their values add up to more than one, so 0.8 and 0.8 become
    // 0.5 each but 0.25 and 0.25 stay as they are.
    bool m_NormalizedBlendValues = false;
};

// The values are written out because they are stored in the data. Renumbering them would make
// existing nodes blend by another kind.
enum BlendTreeType : uint32_t
{
    kBlendSimple1D = 0,
    kBlendSimpleDirectional2D = 1,
    kBlendFreeformDirectional2D = 2,
    kBlendFreeformCartesian2D = 3,
    kBlendDirect = 4
};

struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = kBlendSimple1D;
    uint32_t m_BlendEventID = kNoIndex;
    uint32_t m_BlendEventYID = kNoIndex;
    uint32_t m_ChildCount = 0;
    // Positions in the tree's node array, not pointers. Each child must stand after its parent
    // there.
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    // The blend data that applies is chosen by m_BlendType, so the pointers for other kinds may be
    // null.
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    uint32_t m_ClipID = kNoIndex;
    // A factor on the clip's length for a leaf: 0.5 makes a four second clip count as two seconds.
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

// The root is node 0 and parents precede their children, so one forward pass has a node's weight
// ready by the time it reaches that node.
struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant> > m_NodeArray;
};

struct StateConstant
{
    uint32_t m_TransitionCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant> > m_TransitionConstantArray;
    uint32_t m_BlendTreeIndexCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant> > m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    uint32_t m_SpeedParamID = 0;
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    uint32_t m_StateCount = 0;
    OffsetPtr<OffsetPtr<StateConstant> > m_StateConstantArray;
    uint32_t m_AnyStateTransitionCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant> > m_AnyStateTransitionConstantArray;
    uint32_t m_SelectorStateCount = 0;
    OffsetPtr<OffsetPtr<SelectorStateConstant> > m_SelectorStateConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    // 1 additive; every other value override.
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant> > m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant> > m_StateMachineArray;
    // Describes the parameters by id, while m_DefaultValues holds values in that layout; one is of
    // no use without the other.
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// Element i of an array of pointers (null past the count or for a null
// element).
template<class T>
T* ElementOf(const OffsetPtr<OffsetPtr<T> >& array, uint32_t count, uint32_t i)
{
    // Both tests come before the access: the first keeps the index inside the count, the second
    // covers a count whose array was never set. The index is unsigned, so kNoIndex also fails the
    // first test and gives null.
    return i < count && !array.IsNull() ? array.Get()[i].Get() : nullptr;
}
}
