/*
 * Builds ready-made controller data for tests. A builder places records and arrays in an allocator
 * and links them with offset pointers, small helpers shape conditions, blend tree nodes and trees,
 * and MakeFullConstant joins them bottom up into one controller. Children are made before the
 * array that points to them, and each count is set together with its array. Nothing is freed one
 * by one: the records live as long as the allocator passed in. The two holder structs give a
 * transfer function something with a type name and a Transfer method to run on.
 */
#pragma once
// Tests' controller constants: records and arrays carved from an allocator,
// holders of the blob fields and of all the asset's fields, and one constant that uses every
// record: two layers sharing one machine through motion sets, any-state and
// state transitions with every condition mode, 1D, 2D cartesian and direct
// trees, an entry and exit selector pair.
#include <initializer_list>
#include <new>
#include "Runtime/Animation/Controller/Constant/AnimatorControllerFields.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTransfer.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"

namespace ControllerConstantTests
{
using namespace motus;

// Keeps only a reference to the allocator, so it can be passed around freely while the allocator
// outlives both it and what it built. No destructor is run for anything made here.
struct BlobBuilder
{
    memory::Allocator& allocator;

    template<class T>
    T* New()
    {
        return new (allocator.Allocate(sizeof(T), alignof(T))) T();
    }
    // T is deduced from the offset pointer and from the list, and both must agree exactly. That is
    // why callers write 1u or uint8_t(1) where a plain 1 would deduce int and fail to compile.
    template<class T>
    void Values(uint32_t& count, OffsetPtr<T>& data, std::initializer_list<T> values)
    {
        T* elements = static_cast<T*>(allocator.Allocate(values.size() * sizeof(T), alignof(T)));
        size_t i = 0;
        for (const T& value : values)
            new (&elements[i++]) T(value);
        count = uint32_t(values.size());
        // An empty list leaves a null pointer beside a count of 0, so the allocation of zero bytes
        // is never exposed as an array.
        data.Reset(values.size() != 0 ? elements : nullptr);
    }
    // Makes an array of offset pointers to records that already exist. Each slot is constructed at
    // its final address and aimed there afterwards, so no offset pointer is copied from one
    // address to another, which would matter for a pointer that counts from its own position.
    template<class T>
    void Pointers(uint32_t& count, OffsetPtr<OffsetPtr<T> >& data, std::initializer_list<T*> records)
    {
        OffsetPtr<T>* elements = static_cast<OffsetPtr<T>*>(allocator.Allocate(records.size() * sizeof(OffsetPtr<T>), alignof(OffsetPtr<T>)));
        for (size_t k = 0; k < records.size(); ++k)
            new (&elements[k]) OffsetPtr<T>();
        size_t i = 0;
        for (T* record : records)
            elements[i++].Reset(record);
        count = uint32_t(records.size());
        data.Reset(records.size() != 0 ? elements : nullptr);
    }
};

// The asset's blob fields with their own allocator.
struct ControllerHolder
{
    // Owns the memory that constant points into, so constant must not be used after the holder is
    // gone.
    memory::ChainedAllocator allocator{ 4096, kMemAnimation };
    ControllerConstant* constant = nullptr;
    uint32_t controllerSize = 0;

    static const char* GetTypeString() { return "ControllerHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Set before the blob is transferred: nested record code receives only the transfer and
        // has to find the allocator through it. It must be the same allocator as the one passed on
        // the next line.
        transfer.SetUserData(&allocator);
        TransferControllerConstantBlob(constant, controllerSize, allocator, transfer);
    }
};

// The test's stand-in for the asset: its fields, for a controller named
// "Hero".
struct FieldsHolder
{
    AnimatorControllerFields fields;

    static const char* GetTypeString() { return "FieldsHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferAnimatorControllerFields(fields, "Hero", transfer); }
};

inline ConditionConstant* Condition(BlobBuilder& b, uint32_t mode, uint32_t eventID, float threshold)
{
    ConditionConstant* condition = b.New<ConditionConstant>();
    condition->m_ConditionMode = mode;
    condition->m_EventID = eventID;
    condition->m_EventThreshold = threshold;
    return condition;
}

// A node without children. All three blend data records are created even though a leaf uses none
// of them, so callers can write through these pointers without a null check, as MakeFullConstant
// does for its inner nodes.
inline BlendTreeNodeConstant* Leaf(BlobBuilder& b, uint32_t clip, float duration)
{
    BlendTreeNodeConstant* node = b.New<BlendTreeNodeConstant>();
    node->m_ClipID = clip;
    node->m_Duration = duration;
    node->m_Blend1dData.Reset(b.New<Blend1dDataConstant>());
    node->m_Blend2dData.Reset(b.New<Blend2dDataConstant>());
    node->m_BlendDirectData.Reset(b.New<BlendDirectDataConstant>());
    return node;
}

// Starts from a leaf with no clip and adds children. The children are positions in the node list
// later given to Tree, so { 1, 2 } means the second and third node there, with this node itself at
// position 0.
inline BlendTreeNodeConstant* Inner(BlobBuilder& b, uint32_t type, std::initializer_list<uint32_t> children)
{
    BlendTreeNodeConstant* node = Leaf(b, kNoIndex, 0.0f);
    node->m_BlendType = type;
    node->m_BlendEventID = 1;
    // Relies on the 2D blend types being consecutive enum values. The cartesian tree gets
    // parameter 5 as its second axis, while the 1D and direct trees fall outside the range and get
    // kNoIndex.
    node->m_BlendEventYID = type >= kBlendSimpleDirectional2D && type <= kBlendFreeformCartesian2D ? 5 : kNoIndex;
    b.Values(node->m_ChildCount, node->m_ChildIndices, children);
    return node;
}

inline BlendTreeConstant* Tree(BlobBuilder& b, std::initializer_list<BlendTreeNodeConstant*> nodes)
{
    BlendTreeConstant* tree = b.New<BlendTreeConstant>();
    b.Pointers(tree->m_NodeCount, tree->m_NodeArray, nodes);
    return tree;
}

// The constant described above, clips 0 to 6.
inline ControllerConstant* MakeFullConstant(memory::Allocator& allocator)
{
    BlobBuilder b{ allocator };
    ControllerConstant* constant = b.New<ControllerConstant>();

    ValueArrayConstant* values = b.New<ValueArrayConstant>();
    // The last number of each value is its place among the defaults of its type, set below. Float
    // parameters 1 and 5 take places 0 and 1, hence 0.5 and -2.0; int 2 takes 7. The bool and the
    // trigger share the bool array, so 3 starts as 1 and 4 as 0.
    b.Values(values->m_Count, values->m_ValueArray,
        { ValueConstant{ 1, kFloatType, 0 }, ValueConstant{ 2, kIntType, 0 }, ValueConstant{ 3, kBoolType, 0 }, ValueConstant{ 4, kTriggerType, 1 },
            ValueConstant{ 5, kFloatType, 1 } });
    constant->m_Values.Reset(values);
    ValueArray* defaults = b.New<ValueArray>();
    b.Values(defaults->m_PositionCount, defaults->m_PositionValues, { float4{ 1.0f, 2.0f, 3.0f, 0.0f } });
    b.Values(defaults->m_QuaternionCount, defaults->m_QuaternionValues, { float4{ 0.0f, 0.0f, 0.0f, 1.0f } });
    b.Values(defaults->m_ScaleCount, defaults->m_ScaleValues, { float4{ 1.0f, 1.0f, 1.0f, 0.0f } });
    b.Values(defaults->m_FloatCount, defaults->m_FloatValues, { 0.5f, -2.0f });
    b.Values(defaults->m_IntCount, defaults->m_IntValues, { 7 });
    b.Values(defaults->m_BoolCount, defaults->m_BoolValues, { uint8_t(1), uint8_t(0) });
    constant->m_DefaultValues.Reset(defaults);

    // State 0: a 1D tree for motion set 0, a direct tree for motion set 1.
    BlendTreeNodeConstant* oneD = Inner(b, kBlendSimple1D, { 1, 2 });
    b.Values(oneD->m_Blend1dData->m_ChildThresholdCount, oneD->m_Blend1dData->m_ChildThresholdArray, { 0.0f, 1.0f });
    BlendTreeNodeConstant* direct = Inner(b, kBlendDirect, { 1, 2 });
    b.Values(direct->m_BlendDirectData->m_ChildBlendEventIDCount, direct->m_BlendDirectData->m_ChildBlendEventIDArray, { 1u, 5u });
    direct->m_BlendDirectData->m_NormalizedBlendValues = true;
    StateConstant* walk = b.New<StateConstant>();
    walk->m_NameID = 0x1001;
    walk->m_PathID = 0x1002;
    walk->m_FullPathID = 0x1003;
    walk->m_SpeedParamID = 1;
    walk->m_CycleOffset = 0.25f;
    walk->m_Loop = true;
    // One entry per motion set, each a position in the tree array: set 0 plays tree 0 and set 1
    // plays tree 1. The values have to stay below m_BlendTreeCount.
    b.Values(walk->m_BlendTreeIndexCount, walk->m_BlendTreeConstantIndexArray, { 0, 1 });
    b.Pointers(walk->m_BlendTreeCount, walk->m_BlendTreeConstantArray,
        { Tree(b, { oneD, Leaf(b, 0, 1.0f), Leaf(b, 1, 0.5f) }), Tree(b, { direct, Leaf(b, 2, 1.0f), Leaf(b, 3, 1.0f) }) });

    // State 1: a 2D cartesian tree of three leaves, shared by both sets.
    BlendTreeNodeConstant* twoD = Inner(b, kBlendFreeformCartesian2D, { 1, 2, 3 });
    Blend2dDataConstant& plane = *twoD->m_Blend2dData;
    b.Values(plane.m_ChildPositionCount, plane.m_ChildPositionArray, { Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f) });
    b.Values(plane.m_ChildMagnitudeCount, plane.m_ChildMagnitudeArray, { 0.0f, 1.0f, 1.0f });
    // A 3 by 3 table in rows: entry i * 3 + j is position j minus position i. For i = 1 and j = 2
    // that is (0, 1) - (1, 0) = (-1, 1), at index 5. The diagonal is zero, and the next array uses
    // the same indexing.
    b.Values(plane.m_ChildPairVectorCount, plane.m_ChildPairVectorArray,
        { Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(-1, 0), Vector2f(0, 0), Vector2f(-1, 1), Vector2f(0, -1), Vector2f(1, -1), Vector2f(0, 0) });
    b.Values(plane.m_ChildPairAvgMagInvCount, plane.m_ChildPairAvgMagInvArray, { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f });
    // Built in place rather than through Values, because Values copies its elements and these
    // records contain an offset pointer.
    MotionNeighborList* lists = static_cast<MotionNeighborList*>(allocator.Allocate(3 * sizeof(MotionNeighborList), alignof(MotionNeighborList)));
    for (uint32_t i = 0; i < 3; ++i)
    {
        new (&lists[i]) MotionNeighborList();
        // Each child neighbours the other two: list 0 holds 1 and 2, list 1 holds 2 and 0, list 2
        // holds 0 and 1.
        b.Values(lists[i].m_NeighborCount, lists[i].m_NeighborArray, { (i + 1) % 3, (i + 2) % 3 });
    }
    plane.m_ChildNeighborListCount = 3;
    plane.m_ChildNeighborListArray.Reset(lists);
    StateConstant* run = b.New<StateConstant>();
    run->m_NameID = 0x2001;
    run->m_FullPathID = 0x2003;
    run->m_TagID = 0x2004;
    run->m_Speed = -1.5f;
    run->m_Mirror = true;
    run->m_IKOnFeet = false;
    // Both motion sets name tree 0, so two index entries go with a single tree. The index count
    // and the tree count may therefore differ.
    b.Values(run->m_BlendTreeIndexCount, run->m_BlendTreeConstantIndexArray, { 0, 0 });
    b.Pointers(run->m_BlendTreeCount, run->m_BlendTreeConstantArray, { Tree(b, { twoD, Leaf(b, 4, 1.0f), Leaf(b, 5, 1.0f), Leaf(b, 6, 2.0f) }) });

    // Walk to run on a float; run back to walk through the entry selector.
    TransitionConstant* toRun = b.New<TransitionConstant>();
    toRun->m_DestinationState = 1;
    toRun->m_TransitionDuration = 0.2f;
    toRun->m_HasExitTime = true;
    toRun->m_InterruptionSource = 3;
    b.Pointers(toRun->m_ConditionCount, toRun->m_ConditionConstantArray, { Condition(b, 3, 1, 0.5f) });
    b.Pointers(walk->m_TransitionCount, walk->m_TransitionConstantArray, { toRun });
    TransitionConstant* toEntry = b.New<TransitionConstant>();
    // Destinations from kSelectorStateBase upwards mean selector states, counted from that base;
    // lower ones are positions in the state array. The base itself is selector 0, the entry, and
    // base + 1 below is the exit.
    toEntry->m_DestinationState = kSelectorStateBase;
    toEntry->m_HasFixedDuration = true;
    toEntry->m_OrderedInterruption = false;
    b.Pointers(run->m_TransitionCount, run->m_TransitionConstantArray, { toEntry });
    TransitionConstant* any = b.New<TransitionConstant>();
    any->m_DestinationState = 0;
    any->m_CanTransitionToSelf = true;
    // Modes 1 to 7, each used once. Modes 1 and 2 test the bool and the trigger, 3 and 4 the float
    // parameter 1, 6 and 7 the int parameter 2, and mode 5 is given parameter 0, which is not
    // among the declared values.
    b.Pointers(any->m_ConditionCount, any->m_ConditionConstantArray,
        { Condition(b, 1, 3, 0.0f), Condition(b, 2, 4, 0.0f), Condition(b, 3, 1, 0.1f), Condition(b, 4, 1, 0.9f), Condition(b, 5, 0, 0.0f),
            Condition(b, 6, 2, 7.0f), Condition(b, 7, 2, 3.0f) });

    SelectorTransitionConstant* entryToWalk = b.New<SelectorTransitionConstant>();
    entryToWalk->m_Destination = 0;
    b.Pointers(entryToWalk->m_ConditionCount, entryToWalk->m_ConditionConstantArray, { Condition(b, 1, 3, 0.0f) });
    SelectorTransitionConstant* entryToExit = b.New<SelectorTransitionConstant>();
    entryToExit->m_Destination = kSelectorStateBase + 1;
    SelectorStateConstant* entry = b.New<SelectorStateConstant>();
    entry->m_FullPathID = 0x3001;
    entry->m_IsEntry = true;
    b.Pointers(entry->m_TransitionCount, entry->m_TransitionConstantArray, { entryToWalk, entryToExit });
    SelectorTransitionConstant* exitToRun = b.New<SelectorTransitionConstant>();
    exitToRun->m_Destination = 1;
    SelectorStateConstant* exit = b.New<SelectorStateConstant>();
    exit->m_FullPathID = 0x3002;
    b.Pointers(exit->m_TransitionCount, exit->m_TransitionConstantArray, { exitToRun });

    StateMachineConstant* machine = b.New<StateMachineConstant>();
    // The order fixes the numbers used above: walk is 0 and run is 1, and in the selector array
    // entry is 0 and exit is 1. Reordering either list silently redirects the transitions.
    b.Pointers(machine->m_StateCount, machine->m_StateConstantArray, { walk, run });
    b.Pointers(machine->m_AnyStateTransitionCount, machine->m_AnyStateTransitionConstantArray, { any });
    b.Pointers(machine->m_SelectorStateCount, machine->m_SelectorStateConstantArray, { entry, exit });
    machine->m_DefaultState = 0;
    // Matches the two index entries that walk and run each carry.
    machine->m_MotionSetCount = 2;
    b.Pointers(constant->m_StateMachineCount, constant->m_StateMachineArray, { machine });

    LayerConstant* base = b.New<LayerConstant>();
    // Three different words, so a transfer that mixed up their order would show in a comparison.
    base->m_BodyMask = HumanPoseMask{ 0xFFFFFFFFu, 0x1234u, 0x5u };
    base->m_SkeletonMask.Reset(b.New<SkeletonMask>());
    b.Values(base->m_SkeletonMask->m_Count, base->m_SkeletonMask->m_Data, { SkeletonMaskElement{ 11, 0.5f }, SkeletonMaskElement{ 12, 1.0f } });
    base->m_Binding = 100;
    base->m_DefaultWeight = 1.0f;
    LayerConstant* synced = b.New<LayerConstant>();
    // Selects the second motion set of the machine, so in walk this layer uses the direct tree
    // where set 0 uses the 1D one.
    synced->m_StateMachineMotionSetIndex = 1;
    // A mask record without elements, unlike the base layer's, which covers a present but empty
    // mask.
    synced->m_SkeletonMask.Reset(b.New<SkeletonMask>());
    synced->m_Binding = 101;
    synced->m_LayerBlendingMode = 1;
    synced->m_DefaultWeight = 0.75f;
    synced->m_IKPass = false;
    synced->m_SyncedLayerAffectsTiming = true;
    b.Pointers(constant->m_LayerCount, constant->m_LayerArray, { base, synced });
    return constant;
}
}
