/*
 * Moves a controller constant between memory and serialized data. TransferControllerConstantBlob
 * handles the size, the memory and the root record, then the SerializeTraits specialisations
 * recurse from layers and state machines through states and transitions down to blend tree nodes.
 * The same code serves writing, reading and type tree generation, so the order of fields, their
 * names and the Align calls together are the stored format. When reading, records and arrays are
 * carved from the allocator attached to the transfer. Data of older versions is converted in place
 * right after the record concerned has been read.
 */
#include "Runtime/Animation/Controller/Constant/ControllerConstantTransfer.h"

#include <new>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include <type_traits>
#include "Runtime/Animation/Motus/Math/Float4Transfer.h"
#include "Runtime/Animation/Motus/Memory/BlobFieldTransfer.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstantTransfer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

using namespace motus;

namespace
{
// A "Vector2f" inside the blob, with the flow-mapping flag of vectors.
struct StoredVector2
{
    float x = 0.0f;
    float y = 0.0f;

    StoredVector2() = default;
    // The explicit conversions in both directions let TransferBlobVectorAs keep Vector2f elements
    // in the blob while this form is what gets transferred.
    explicit StoredVector2(const Vector2f& value) : x(value.x), y(value.y) {}
    explicit operator Vector2f() const { return Vector2f(x, y); }

    // Reports the name of the engine type, so the helper's own name does not enter the type tree.
    static const char* GetTypeString() { return "Vector2f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};
}

namespace
{
// A neighbour list as it is transferred: its indices in temporary storage,
// so that the lists of one array can be read before their block exists.
struct StoredNeighborList
{
    // Temporary memory: the indices are copied into the blob after the whole array has been read,
    // and this storage goes with the local vector.
    dynamic_array<uint32_t> m_NeighborArray{ kMemTempAlloc };

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_NeighborArray, "m_NeighborArray"); }
};

// The lists are records with offset pointers held in place: each is read
// whole, then the block of lists and each list's indices are carved.
template<class TransferFunction>
void TransferNeighborLists(Blend2dDataConstant& data, TransferFunction& transfer)
{
    // Stays empty when reading, and also when there are no lists to write, in which case an empty
    // array is written.
    std::vector<StoredNeighborList, stl_allocator<StoredNeighborList, kMemTempAlloc> > stored;
    if (!TransferFunction::kIsReading && !data.m_ChildNeighborListArray.IsNull())
    {
        // Every list gets an entry, even one without indices, since a list's position says which
        // child it belongs to. Dropping empty ones would shift the lists that follow.
        stored.resize(data.m_ChildNeighborListCount);
        for (uint32_t i = 0; i < data.m_ChildNeighborListCount; ++i)
        {
            // Taken by reference so that the list's offset pointer is resolved where it lives and
            // not from a copy on the stack.
            const MotionNeighborList& list = data.m_ChildNeighborListArray.Get()[i];
            if (!list.m_NeighborArray.IsNull())
                {
                for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
                    stored[i].m_NeighborArray.push_back(list.m_NeighborArray.Get()[k]);
            }
        }
    }
    transfer.Transfer(stored, "m_ChildNeighborListArray");
    if constexpr (TransferFunction::kIsReading)
    {
        memory::Allocator* allocator = BlobAllocatorOf(transfer);
        MotionNeighborList* lists = nullptr;
        // With nothing stored or no allocator, lists stays null and the loop is skipped, so the
        // record ends up with a null array and a count of 0.
        if (!stored.empty() && allocator != nullptr)
            lists = static_cast<MotionNeighborList*>(allocator->Allocate(stored.size() * sizeof(MotionNeighborList), alignof(MotionNeighborList)));
        uint32_t count = 0;
        if (lists != nullptr)
        {
            for (const StoredNeighborList& source : stored)
            {
                // The slot is constructed and counted before its indices are looked at, so both
                // continue statements below leave a valid empty list behind. Stored lists of 2, 0
                // and 2 indices give a count of 3 with the middle one empty.
                MotionNeighborList& list = *new (&lists[count++]) MotionNeighborList();
                if (source.m_NeighborArray.empty())
                    continue;
                uint32_t* indices = static_cast<uint32_t*>(allocator->Allocate(source.m_NeighborArray.size() * sizeof(uint32_t), alignof(uint32_t)));
                if (indices == nullptr)
                    continue;
                for (size_t i = 0; i < source.m_NeighborArray.size(); ++i)
                    indices[i] = source.m_NeighborArray[i];
                // The count is set only once the indices are in place, so a list whose allocation
                // failed does not claim elements it lacks.
                list.m_NeighborCount = uint32_t(source.m_NeighborArray.size());
                list.m_NeighborArray.Reset(indices);
            }
        }
        // Assigned on every read, so whatever the record held before is replaced even when the
        // stored array was empty.
        data.m_ChildNeighborListArray.Reset(lists);
        data.m_ChildNeighborListCount = count;
    }
}

// Old data's clip lists of a state: clip ids and where they start in the
// controller's clip list.
struct StoredLeafInfo
{
    dynamic_array<uint32_t> m_IDArray{ kMemTempAlloc };
    // Added to a clip's position in m_IDArray to get its position in the controller's clip list.
    uint32_t m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_IDArray, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};

// Clip ids of old data become clip-list positions; the stored id decides
// (the last matching entry wins).
typedef std::vector<StoredLeafInfo, stl_allocator<StoredLeafInfo, kMemTempAlloc> > StoredLeafInfoArray;

// Walks the state's trees and not its motion set indices, so a tree shared by two sets is
// converted once. With ids { 40, 41 } and an offset of 6, a node that stored 41 ends with 7. An id
// found in no table is left as it was.
void RemapLeafClipIDs(StateConstant& state, const StoredLeafInfoArray& leafInfo)
{
    for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
    {
        const BlendTreeConstant* tree = ElementOf(state.m_BlendTreeConstantArray, state.m_BlendTreeCount, t);
        for (uint32_t n = 0; tree != nullptr && n < tree->m_NodeCount; ++n)
        {
            BlendTreeNodeConstant* node = ElementOf(tree->m_NodeArray, tree->m_NodeCount, n);
            if (node == nullptr)
                continue;
            // The id is kept aside because m_ClipID is overwritten during the search. With ids {
            // 1, 0 } and offset 0, a stored 1 becomes 0; comparing against the changed field would
            // then match the second entry and turn it back into 1.
            const uint32_t stored = node->m_ClipID;
            for (const StoredLeafInfo& entry : leafInfo)
                for (size_t l = 0; l < entry.m_IDArray.size(); ++l)
                    if (entry.m_IDArray[l] == stored)
                        node->m_ClipID = entry.m_IndexOffset + uint32_t(l);
        }
    }
}

// The default values as stored: positions and scales as "float3".
struct ValueArrayForm
{
    // Only a view: it adds a stored form to a ValueArray that lives elsewhere, so reading through
    // it fills that array directly.
    ValueArray& values;

    static const char* GetTypeString() { return "ValueArray"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // In memory each position and scale takes a float4, but only three floats are stored.
        // Quaternions need all four and go through the plain version.
        TransferBlobVectorAs<StoredFloat3>(values.m_PositionCount, values.m_PositionValues, "m_PositionValues", transfer);
        TransferBlobVector(values.m_QuaternionCount, values.m_QuaternionValues, "m_QuaternionValues", transfer);
        TransferBlobVectorAs<StoredFloat3>(values.m_ScaleCount, values.m_ScaleValues, "m_ScaleValues", transfer);
        TransferBlobVector(values.m_FloatCount, values.m_FloatValues, "m_FloatValues", transfer);
        TransferBlobVector(values.m_IntCount, values.m_IntValues, "m_IntValues", transfer);
        // Kept as bytes in memory but described as bool in the stored data.
        TransferBlobVectorAs<bool>(values.m_BoolCount, values.m_BoolValues, "m_BoolValues", transfer);
        transfer.Align();
        transfer.Align();
    }
};
}

// The words are transferred one at a time and not as a raw block, which lets a byte-swapping
// reader turn each word round separately.
template<>
struct SerializeTraits<HumanPoseMask> : ValueTypeSerializeTraits<12>
{
    static const char* GetTypeString(const HumanPoseMask*) { return "HumanPoseMask"; }
    template<class TransferFunction>
    static void Transfer(HumanPoseMask& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.word0, "word0");
        transfer.Transfer(data.word1, "word1");
        transfer.Transfer(data.word2, "word2");
    }
};

template<>
struct SerializeTraits<SkeletonMaskElement> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const SkeletonMaskElement*) { return "SkeletonMaskElement"; }
    template<class TransferFunction>
    static void Transfer(SkeletonMaskElement& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_PathHash, "m_PathHash");
        transfer.Transfer(data.m_Weight, "m_Weight");
    }
};

template<>
struct SerializeTraits<SkeletonMask> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const SkeletonMask*) { return "SkeletonMask"; }
    template<class TransferFunction>
    static void Transfer(SkeletonMask& data, TransferFunction& transfer)
    {
        // The count has no field of its own. It goes in together with the pointer, so the two are
        // always updated as a pair; the same holds for every counted array below.
        TransferBlobVector(data.m_Count, data.m_Data, "m_Data", transfer);
    }
};

template<>
struct SerializeTraits<ConditionConstant> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const ConditionConstant*) { return "ConditionConstant"; }
    template<class TransferFunction>
    static void Transfer(ConditionConstant& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(data.m_EventID, "m_EventID");
        transfer.Transfer(data.m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(data.m_ExitTime, "m_ExitTime");
    }
};

// Conditions come first, then the plain fields. A streamed transfer carries no names to find
// fields by, so moving a line here changes the format.
template<>
struct SerializeTraits<TransitionConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const TransitionConstant*) { return "TransitionConstant"; }
    template<class TransferFunction>
    static void Transfer(TransitionConstant& data, TransferFunction& transfer)
    {
        TransferBlobPointerArray(data.m_ConditionCount, data.m_ConditionConstantArray, "m_ConditionConstantArray", transfer);
        transfer.Transfer(data.m_DestinationState, "m_DestinationState");
        transfer.Transfer(data.m_FullPathID, "m_FullPathID");
        transfer.Transfer(data.m_ID, "m_ID");
        transfer.Transfer(data.m_UserID, "m_UserID");
        transfer.Transfer(data.m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(data.m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(data.m_ExitTime, "m_ExitTime");
        transfer.Transfer(data.m_HasExitTime, "m_HasExitTime");
        transfer.Transfer(data.m_HasFixedDuration, "m_HasFixedDuration");
        // The two flags before this take a byte each, so padding is needed before
        // m_InterruptionSource can start on an aligned position. Writer and reader both pass
        // through here and so skip the same bytes.
        transfer.Align();
        transfer.Transfer(data.m_InterruptionSource, "m_InterruptionSource");
        transfer.Transfer(data.m_OrderedInterruption, "m_OrderedInterruption");
        transfer.Transfer(data.m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.Align();
    }
};

template<>
struct SerializeTraits<SelectorTransitionConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const SelectorTransitionConstant*) { return "SelectorTransitionConstant"; }
    template<class TransferFunction>
    static void Transfer(SelectorTransitionConstant& data, TransferFunction& transfer)
    {
        // Here the destination comes before the conditions, the reverse of TransitionConstant. The
        // value is a state index, or kSelectorStateBase plus a selector index.
        transfer.Transfer(data.m_Destination, "m_Destination");
        TransferBlobPointerArray(data.m_ConditionCount, data.m_ConditionConstantArray, "m_ConditionConstantArray", transfer);
    }
};

template<>
struct SerializeTraits<SelectorStateConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const SelectorStateConstant*) { return "SelectorStateConstant"; }
    template<class TransferFunction>
    static void Transfer(SelectorStateConstant& data, TransferFunction& transfer)
    {
        TransferBlobPointerArray(data.m_TransitionCount, data.m_TransitionConstantArray, "m_TransitionConstantArray", transfer);
        transfer.Transfer(data.m_FullPathID, "m_FullPathID");
        transfer.Transfer(data.m_IsEntry, "m_IsEntry");
        // Selector states are stored one after another, so the single flag has to be padded out
        // before the next record begins.
        transfer.Align();
    }
};

template<>
struct SerializeTraits<Blend1dDataConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const Blend1dDataConstant*) { return "Blend1dDataConstant"; }
    template<class TransferFunction>
    static void Transfer(Blend1dDataConstant& data, TransferFunction& transfer)
    {
        TransferBlobVector(data.m_ChildThresholdCount, data.m_ChildThresholdArray, "m_ChildThresholdArray", transfer);
    }
};

template<>
struct SerializeTraits<Blend2dDataConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const Blend2dDataConstant*) { return "Blend2dDataConstant"; }
    template<class TransferFunction>
    static void Transfer(Blend2dDataConstant& data, TransferFunction& transfer)
    {
        // For n children there are n positions and n magnitudes, and n * n entries in both pair
        // arrays: three children give nine pairs. The sizes are stored separately and are not
        // compared with each other here.
        TransferBlobVectorAs<StoredVector2>(data.m_ChildPositionCount, data.m_ChildPositionArray, "m_ChildPositionArray", transfer);
        TransferBlobVector(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, "m_ChildMagnitudeArray", transfer);
        TransferBlobVectorAs<StoredVector2>(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, "m_ChildPairVectorArray", transfer);
        TransferBlobVector(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray", transfer);
        // Cannot use the vector helpers above, because each element owns an array of its own
        // behind an offset pointer.
        TransferNeighborLists(data, transfer);
    }
};

template<>
struct SerializeTraits<BlendDirectDataConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const BlendDirectDataConstant*) { return "BlendDirectDataConstant"; }
    template<class TransferFunction>
    static void Transfer(BlendDirectDataConstant& data, TransferFunction& transfer)
    {
        TransferBlobVector(data.m_ChildBlendEventIDCount, data.m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray", transfer);
        transfer.Transfer(data.m_NormalizedBlendValues, "m_NormalizedBlendValues");
        transfer.Align();
    }
};

template<>
struct SerializeTraits<BlendTreeNodeConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const BlendTreeNodeConstant*) { return "BlendTreeNodeConstant"; }
    template<class TransferFunction>
    static void Transfer(BlendTreeNodeConstant& data, TransferFunction& transfer)
    {
        // Declared before the fields, so that the version check at the end of this function has
        // something to compare stored data with.
        transfer.SetVersion(2);
        transfer.Transfer(data.m_BlendType, "m_BlendType");
        transfer.Transfer(data.m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(data.m_BlendEventYID, "m_BlendEventYID");
        TransferBlobVector(data.m_ChildCount, data.m_ChildIndices, "m_ChildIndices", transfer);
        // All three records are transferred whatever m_BlendType says, so the layout of a node
        // does not depend on its type.
        TransferBlobPointer(data.m_Blend1dData, "m_Blend1dData", transfer);
        TransferBlobPointer(data.m_Blend2dData, "m_Blend2dData", transfer);
        TransferBlobPointer(data.m_BlendDirectData, "m_BlendDirectData", transfer);
        transfer.Transfer(data.m_ClipID, "m_ClipID");
        transfer.Transfer(data.m_Duration, "m_Duration");
        transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(data.m_Mirror, "m_Mirror");
        transfer.Align();
        // Version 1 kept the 1D thresholds on the node.
        if constexpr (TransferFunction::kIsReading)
        {
            if (transfer.IsOldVersion(1))
            {
                // A version 1 node may have come without a 1D record, so one is made to receive
                // the thresholds. NewBlobRecord can fail, which is why the pointer is tested again
                // before use.
                if (data.m_Blend1dData.IsNull())
                    data.m_Blend1dData.Reset(NewBlobRecord<Blend1dDataConstant>(transfer));
                if (!data.m_Blend1dData.IsNull())
                    TransferBlobVector(data.m_Blend1dData->m_ChildThresholdCount, data.m_Blend1dData->m_ChildThresholdArray, "m_ChildThresholdArray", transfer);
            }
        }
    }
};

template<>
struct SerializeTraits<BlendTreeConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const BlendTreeConstant*) { return "BlendTreeConstant"; }
    template<class TransferFunction>
    static void Transfer(BlendTreeConstant& data, TransferFunction& transfer)
    {
        TransferBlobPointerArray(data.m_NodeCount, data.m_NodeArray, "m_NodeArray", transfer);
    }
};

template<>
struct SerializeTraits<StateConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const StateConstant*) { return "StateConstant"; }
    template<class TransferFunction>
    static void Transfer(StateConstant& data, TransferFunction& transfer)
    {
        // Version 3 is the form in which leaves hold clip-list positions. The two checks below
        // build on each other: version 1 data passes both, version 2 data only the second.
        transfer.SetVersion(3);
        TransferBlobPointerArray(data.m_TransitionCount, data.m_TransitionConstantArray, "m_TransitionConstantArray", transfer);
        TransferBlobVector(data.m_BlendTreeIndexCount, data.m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray", transfer);
        // The trees have to be complete before the clip ids are remapped at the end of this
        // function, since the remapping walks their nodes.
        TransferBlobPointerArray(data.m_BlendTreeCount, data.m_BlendTreeConstantArray, "m_BlendTreeConstantArray", transfer);
        transfer.Transfer(data.m_NameID, "m_NameID");
        transfer.Transfer(data.m_PathID, "m_PathID");
        transfer.Transfer(data.m_FullPathID, "m_FullPathID");
        transfer.Transfer(data.m_TagID, "m_TagID");
        transfer.Transfer(data.m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(data.m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(data.m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(data.m_Speed, "m_Speed");
        transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
        // Version 1 stored a cycle offset that meant something else.
        if (transfer.IsVersionSmallerOrEqual(1))
            data.m_CycleOffset = 0.0f;
        transfer.Transfer(data.m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(data.m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(data.m_Loop, "m_Loop");
        transfer.Transfer(data.m_Mirror, "m_Mirror");
        // Pads after the four flags. The old clip tables, where present, are read after this
        // point.
        transfer.Align();
        // Up to version 2 the leaves named clips by id, with per-state
        // tables of where each id sits in the clip list.
        if constexpr (TransferFunction::kIsReading)
        {
            if (transfer.IsVersionSmallerOrEqual(2))
            {
                // Needed only until the ids are converted, so it lives in temporary memory and
                // never reaches the blob. Running the conversion a second time would treat
                // positions as ids.
                StoredLeafInfoArray leafInfo;
                transfer.Transfer(leafInfo, "m_LeafInfoArray");
                RemapLeafClipIDs(data, leafInfo);
            }
        }
    }
};

// Transitions, selectors and m_DefaultState name states by their position in m_StateConstantArray,
// so the arrays must keep their order through a transfer.
template<>
struct SerializeTraits<StateMachineConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const StateMachineConstant*) { return "StateMachineConstant"; }
    template<class TransferFunction>
    static void Transfer(StateMachineConstant& data, TransferFunction& transfer)
    {
        TransferBlobPointerArray(data.m_StateCount, data.m_StateConstantArray, "m_StateConstantArray", transfer);
        TransferBlobPointerArray(data.m_AnyStateTransitionCount, data.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray", transfer);
        TransferBlobPointerArray(data.m_SelectorStateCount, data.m_SelectorStateConstantArray, "m_SelectorStateConstantArray", transfer);
        transfer.Transfer(data.m_DefaultState, "m_DefaultState");
        // Each state's m_BlendTreeConstantIndexArray is meant to have this many entries, one per
        // motion set. Nothing here enforces it.
        transfer.Transfer(data.m_MotionSetCount, "m_MotionSetCount");
    }
};

template<>
struct SerializeTraits<LayerConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const LayerConstant*) { return "LayerConstant"; }
    template<class TransferFunction>
    static void Transfer(LayerConstant& data, TransferFunction& transfer)
    {
        // Layers refer to their machine by index and not by pointer. Several layers can thus share
        // one machine and differ only in the motion set, and it does not matter that layers are
        // stored ahead of the machines.
        transfer.Transfer(data.m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(data.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(data.m_BodyMask, "m_BodyMask");
        TransferBlobPointer(data.m_SkeletonMask, "m_SkeletonMask", transfer);
        transfer.Transfer(data.m_Binding, "m_Binding");
        // The cast is part of the stored name. It looks like code but is plain text, and tidying
        // it would stop data being matched by name.
        transfer.Transfer(data.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(data.m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(data.m_IKPass, "m_IKPass");
        transfer.Transfer(data.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

template<>
struct SerializeTraits<ControllerConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ControllerConstant*) { return "ControllerConstant"; }
    template<class TransferFunction>
    static void Transfer(ControllerConstant& data, TransferFunction& transfer)
    {
        TransferBlobPointerArray(data.m_LayerCount, data.m_LayerArray, "m_LayerArray", transfer);
        TransferBlobPointerArray(data.m_StateMachineCount, data.m_StateMachineArray, "m_StateMachineArray", transfer);
        TransferBlobPointer(data.m_Values, "m_Values", transfer);
        // The form is given explicitly so that the defaults go through ValueArrayForm, with its
        // three-float positions and scales, and not through a transfer of ValueArray itself.
        TransferBlobPointer<ValueArrayForm>(data.m_DefaultValues, "m_DefaultValues", transfer);
    }
};

namespace
{
// The stored size when it is believable for the data left.
template<class TransferFunction>
size_t ControllerReservation(uint32_t controllerSize, TransferFunction& transfer)
{
    // Stops a damaged size from reserving a huge block. With 100 bytes left the limit is 400 +
    // 262144 = 262544, so a stored 5000000 is cut to that. The factor leaves room for records that
    // are larger in memory than in the data, such as positions that grow from three floats to
    // four.
    const uint64_t limit = 4 * transfer.GetCachedReader().GetBytesLeft() + 256 * 1024;
    return controllerSize <= limit ? controllerSize : size_t(limit);
}
}

// A null constant is created from the allocator; one that exists is transferred in place, without
// a new reservation. The caller must have attached the same allocator to the transfer first,
// because the records are made through the transfer and not through the parameter.
template<class TransferFunction>
void TransferControllerConstantBlob(ControllerConstant*& constant, uint32_t& controllerSize, memory::ChainedAllocator& allocator, TransferFunction& transfer)
{
    // Comes first because a reader needs the size for its reservation before any record is carved.
    transfer.Transfer(controllerSize, "m_ControllerSize");
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
    {
        // Generating a type tree needs only the shape of the data, so a default record on the
        // stack serves, and neither the caller's constant nor the allocator is touched.
        ControllerConstant local;
        transfer.Transfer(local, "m_Controller");
    }
    else
    {
        if (constant == nullptr)
        {
            // Has to be decided at compile time: ControllerReservation asks the transfer for its
            // cached reader, which only makes sense for readers. A writer reserves the size it was
            // given.
            if constexpr (TransferFunction::kIsReading)
                allocator.Reserve(ControllerReservation(controllerSize, transfer));
            else
                allocator.Reserve(controllerSize);
            // Writers get here too, so an asset without a controller still writes a default one
            // and the layout stays the same.
            constant = NewBlobRecord<ControllerConstant>(transfer);
        }
        // If no record could be made, constant stays null and m_Controller is not transferred, so
        // callers have to check the pointer after a read.
        if (constant == nullptr)
            return;
        transfer.Transfer(*constant, "m_Controller");
    }
}

// The template's body is visible only in this source file, so other code can link just against the
// five versions listed here. A new kind of transfer function needs its own line, or its use ends
// in an unresolved symbol.
template void TransferControllerConstantBlob<StreamedWriter>(ControllerConstant*&, uint32_t&, memory::ChainedAllocator&, StreamedWriter&);
template void TransferControllerConstantBlob<StreamedReader>(ControllerConstant*&, uint32_t&, memory::ChainedAllocator&, StreamedReader&);
template void TransferControllerConstantBlob<SwappedStreamedReader>(ControllerConstant*&, uint32_t&, memory::ChainedAllocator&, SwappedStreamedReader&);
template void TransferControllerConstantBlob<TypeTreeGenerator>(ControllerConstant*&, uint32_t&, memory::ChainedAllocator&, TypeTreeGenerator&);
template void TransferControllerConstantBlob<SafeReader>(ControllerConstant*&, uint32_t&, memory::ChainedAllocator&, SafeReader&);
