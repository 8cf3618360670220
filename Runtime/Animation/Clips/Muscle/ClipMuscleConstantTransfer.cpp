/*
 * Describes the stored form of a clip constant and of everything nested in it, once for reading,
 * writing and type-tree generation alike. Each trait passes its fields to the transfer object in
 * stored order, so reordering lines changes the format. The entry point at the end transfers the
 * blob's size, obtains a constant from the allocator in the transfer's user data, makes sure its
 * inner objects exist and only then runs the traits over it. Fix-ups for data of earlier versions
 * sit in the trait of the whole constant.
 */
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstantTransfer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Animation/Motus/Math/Float4Transfer.h"
#include "Runtime/Animation/Motus/Memory/BlobFieldTransfer.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstantTransfer.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

using namespace motus;

namespace
{
const size_t kGoalCapacity = kHumanGoalCount;

// A fixed-capacity array stored as a count and that many elements; the
// writer stores the whole capacity. A stored count above the capacity is
// read whole and the surplus discarded, so the fields after it are read
// where they lie; elements past a smaller count keep their values.
template<class Stored, class T, size_t N, class TransferFunction>
void TransferStaticVector(T (&values)[N], const char* name, TransferFunction& transfer)
{
    // Elements pass through a temporary array of their stored type. It is filled from the current
    // values in every mode, since the resize leaves its memory uninitialised and a writer stores
    // it as it is.
    dynamic_array<Stored> stored(kMemTempAlloc);
    stored.resize_uninitialized(N);
    for (size_t i = 0; i < N; ++i)
        stored[i] = ToStored(values[i]);
    transfer.TransferWithTypeName(stored, name, "staticvector");
    if constexpr (TransferFunction::kIsReading)
    {
        // For the 161 index entries, a stored count of 158 copies 158 and leaves the last three
        // alone, while a stored 200 copies 161.
        const size_t count = std::min(stored.size(), N);
        for (size_t i = 0; i < count; ++i)
            values[i] = FromStored(stored[i]);
    }
}

}

// The innermost types come first, because a specialisation has to be declared before any use that
// would instantiate the general template for its type.
template<>
struct SerializeTraits<xform> : ValueTypeSerializeTraits<40>
{
    static const char* GetTypeString(const xform*) { return "xform"; }
    template<class TransferFunction>
    static void Transfer(xform& data, TransferFunction& transfer)
    {
        TransferFloat3(data.t, "t", transfer);
        transfer.Transfer(data.q, "q");
        TransferFloat3(data.s, "s", transfer);
    }
};

template<>
struct SerializeTraits<HumanGoal> : ValueTypeSerializeTraits<64>
{
    static const char* GetTypeString(const HumanGoal*) { return "HumanGoal"; }
    template<class TransferFunction>
    static void Transfer(HumanGoal& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_X, "m_X");
        transfer.Transfer(data.m_WeightT, "m_WeightT");
        transfer.Transfer(data.m_WeightR, "m_WeightR");
        TransferFloat3(data.m_HintT, "m_HintT", transfer);
        transfer.Transfer(data.m_HintWeightT, "m_HintWeightT");
    }
};

template<>
struct SerializeTraits<HandPose> : ValueTypeSerializeTraits<60>
{
    static const char* GetTypeString(const HandPose*) { return "HandPose"; }
    template<class TransferFunction>
    static void Transfer(HandPose& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_GrabX, "m_GrabX");
        // The array has a fixed size in memory but is stored with a count, so the fields after it
        // are found by reading that count and not at a fixed distance.
        TransferStaticVector<float>(data.m_DoFArray, "m_DoFArray", transfer);
        transfer.Transfer(data.m_Override, "m_Override");
        transfer.Transfer(data.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(data.m_InOut, "m_InOut");
        transfer.Transfer(data.m_Grab, "m_Grab");
    }
};

template<>
struct SerializeTraits<HumanPose> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const HumanPose*) { return "HumanPose"; }
    template<class TransferFunction>
    static void Transfer(HumanPose& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_RootX, "m_RootX");
        TransferFloat3(data.m_LookAtPosition, "m_LookAtPosition", transfer);
        transfer.Transfer(data.m_LookAtWeight, "m_LookAtWeight");
        // Each goal goes through the HumanGoal trait above, so a change there also changes every
        // stored pose.
        TransferStaticVector<HumanGoal>(data.m_GoalArray, "m_GoalArray", transfer);
        transfer.Transfer(data.m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(data.m_RightHandPose, "m_RightHandPose");
        TransferStaticVector<float>(data.m_DoFArray, "m_DoFArray", transfer);
        // Each element is stored as a StoredFloat3 and converted on the way by ToStored and
        // FromStored, unlike the plain floats of the array before it.
        TransferStaticVector<StoredFloat3>(data.m_TDoFArray, "m_TDoFArray", transfer);
    }
};

template<>
struct SerializeTraits<ValueDelta> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const ValueDelta*) { return "ValueDelta"; }
    template<class TransferFunction>
    static void Transfer(ValueDelta& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Start, "m_Start");
        transfer.Transfer(data.m_Stop, "m_Stop");
    }
};

template<>
struct SerializeTraits<StreamedClip> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const StreamedClip*) { return "StreamedClip"; }
    template<class TransferFunction>
    static void Transfer(StreamedClip& data, TransferFunction& transfer)
    {
        // The size and the pointer are handed over together, so a read sets both. The size counts
        // 32-bit words of frame data and says nothing about the number of curves, which is why
        // curveCount is stored separately.
        TransferBlobVector(data.dataSize, data.data, "data", transfer);
        transfer.Transfer(data.curveCount, "curveCount");
    }
};

template<>
struct SerializeTraits<DenseClip> : ValueTypeSerializeTraits<20>
{
    static const char* GetTypeString(const DenseClip*) { return "DenseClip"; }
    template<class TransferFunction>
    static void Transfer(DenseClip& data, TransferFunction& transfer)
    {
        // Frame and curve counts are stored apart from the sample array's own size, so stored data
        // can disagree with itself: 10 frames of 3 curves need 30 samples.
        // FindClipMuscleConstantFault makes that comparison; nothing is compared here.
        transfer.Transfer(data.m_FrameCount, "m_FrameCount");
        transfer.Transfer(data.m_CurveCount, "m_CurveCount");
        transfer.Transfer(data.m_SampleRate, "m_SampleRate");
        transfer.Transfer(data.m_BeginTime, "m_BeginTime");
        TransferBlobVector(data.m_SampleArraySize, data.m_SampleArray, "m_SampleArray", transfer);
    }
};

template<>
struct SerializeTraits<ConstantClip> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ConstantClip*) { return "ConstantClip"; }
    template<class TransferFunction>
    static void Transfer(ConstantClip& data, TransferFunction& transfer)
    {
        TransferBlobVector(data.dataSize, data.data, "data", transfer);
    }
};

template<>
struct SerializeTraits<Clip> : ValueTypeSerializeTraits<36>
{
    static const char* GetTypeString(const Clip*) { return "Clip"; }
    template<class TransferFunction>
    static void Transfer(Clip& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(data.m_DenseClip, "m_DenseClip");
        transfer.Transfer(data.m_ConstantClip, "m_ConstantClip");
        // The binding is a single object and not an array. CompleteClipMuscleConstant creates it
        // before the transfer starts, so there is an object for its fields to go to.
        TransferBlobPointer(data.m_Binding, "m_Binding", transfer);
    }
};

template<>
struct SerializeTraits<ClipMuscleConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ClipMuscleConstant*) { return "ClipMuscleConstant"; }
    template<class TransferFunction>
    static void Transfer(ClipMuscleConstant& data, TransferFunction& transfer)
    {
        // Comes ahead of the fields because the version tests further down depend on it. A change
        // to the stored fields needs a higher number here and a matching fix-up below.
        transfer.SetVersion(3);
        transfer.Transfer(data.m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(data.m_StartX, "m_StartX");
        transfer.Transfer(data.m_StopX, "m_StopX");
        transfer.Transfer(data.m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(data.m_RightFootStartX, "m_RightFootStartX");
        TransferFloat3(data.m_AverageSpeed, "m_AverageSpeed", transfer);
        // Brings in the streamed, dense and constant curves and the binding through the Clip
        // trait, between the average speed and the timing fields.
        TransferBlobPointer(data.m_Clip, "m_Clip", transfer);
        transfer.Transfer(data.m_StartTime, "m_StartTime");
        transfer.Transfer(data.m_StopTime, "m_StopTime");
        transfer.Transfer(data.m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(data.m_Level, "m_Level");
        transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(data.m_AverageAngularSpeed, "m_AverageAngularSpeed");
        // Entries from version 2 or earlier are moved up by three at the end of this method. That
        // loop runs from the top down, 160 taking 157 and finally 51 taking 48, so each source is
        // read before it is overwritten. Running upwards, 54 would receive the value just moved
        // into 51.
        TransferStaticVector<int32_t>(data.m_IndexArray, "m_IndexArray", transfer);
        TransferBlobVector(data.m_ValueArrayDeltaCount, data.m_ValueArrayDelta, "m_ValueArrayDelta", transfer);
        TransferBlobVector(data.m_ValueArrayReferencePoseCount, data.m_ValueArrayReferencePose, "m_ValueArrayReferencePose", transfer);
        transfer.Transfer(data.m_Mirror, "m_Mirror");
        transfer.Transfer(data.m_LoopTime, "m_LoopTime");
        // Has to be read before the version 1 fix-up that follows, which copies it over the loop
        // time.
        transfer.Transfer(data.m_LoopBlend, "m_LoopBlend");
        // Version 1 had no loop time: the loop blend stood for both.
        if (transfer.IsVersionSmallerOrEqual(1))
            data.m_LoopTime = data.m_LoopBlend;
        transfer.Transfer(data.m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(data.m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(data.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(data.m_StartAtOrigin, "m_StartAtOrigin");
        transfer.Transfer(data.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(data.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(data.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(data.m_HeightFromFeet, "m_HeightFromFeet");
        // The eleven bools before this can end at an odd position; aligning here lets whatever
        // follows start on a boundary. Flags added later belong before this call.
        transfer.Align();
        // Version 2 lacked three index entries before 51: the stored 48-157
        // belong at 51-160.
        if (transfer.IsVersionSmallerOrEqual(2))
            for (int32_t i = kClipIndexArrayCount - 1; i >= 51; --i)
                data.m_IndexArray[i] = data.m_IndexArray[i - 3];
    }
};

namespace
{
// Instantiated for readers only: the one path to it lies in a kIsReading branch that is discarded
// for a writer, so a writer needs no GetCachedReader.
template<class TransferFunction>
CachedReader& ReaderCursor(TransferFunction& transfer) { return transfer.GetCachedReader(); }

// The stored size when the data left could hold a constant of it.
template<class TransferFunction>
size_t BelievableReservation(uint32_t muscleClipSize, TransferFunction& transfer)
{
    // The limit is twice the bytes left plus one ClipMuscleConstant. With 1000 bytes left, a
    // stored size of 100 million is far above it and gives 0, so a damaged size field cannot
    // trigger a huge reservation; creation then goes on without that hint.
    const uint64_t limit = 2 * ReaderCursor(transfer).GetBytesLeft() + sizeof(ClipMuscleConstant);
    return muscleClipSize <= limit ? muscleClipSize : 0;
}
}

// On return the constant is null when none could be had, so callers must test it. A constant
// passed in is reused and filled in place; a new one lives in the allocator's memory and must not
// be used after that memory is gone.
template<class TransferFunction>
void TransferMuscleClipBlob(ClipMuscleConstant*& constant, uint32_t& muscleClipSize, TransferFunction& transfer)
{
    // Comes first because the reservation below is made from it. When writing, the caller's number
    // is stored as given and not computed here.
    transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        // The type tree needs only the names and types of the fields, so a default constant on the
        // stack is walked. The caller's pointer stays as it was and no allocator is needed.
        ClipMuscleConstant local;
        transfer.Transfer(local, "m_MuscleClip");
    }
    else
    {
        // The cast checks nothing: the user data has to be a ChainedAllocator or null.
        memory::ChainedAllocator* allocator = static_cast<memory::ChainedAllocator*>(transfer.GetUserData());
        if (constant == nullptr && allocator != nullptr)
        {
            // Done before the first allocation, so that the constant, its Clip and the arrays read
            // later can come out of the reserved memory.
            if constexpr (TransferFunction::kIsReading)
                allocator->Reserve(BelievableReservation(muscleClipSize, transfer));
            constant = CreateClipMuscleConstant(*allocator);
        }
        // Matters for a constant that was passed in, which may lack its Clip or binding; one just
        // created has both. Failure resets the caller's pointer as well, since it is held by
        // reference.
        if (constant != nullptr && allocator != nullptr && !CompleteClipMuscleConstant(*constant, *allocator))
            constant = nullptr;
        // Reached without a constant and an allocator, or when the allocator could not serve one.
        // Only the size has been transferred by then.
        if (constant == nullptr)
            return;
        transfer.Transfer(*constant, "m_MuscleClip");
    }
}

// The template is defined in this source file, so each transfer type that callers use has to be
// instantiated here; a type left out shows up as an unresolved symbol at link time.
template void TransferMuscleClipBlob<StreamedWriter>(ClipMuscleConstant*&, uint32_t&, StreamedWriter&);
template void TransferMuscleClipBlob<StreamedReader>(ClipMuscleConstant*&, uint32_t&, StreamedReader&);
template void TransferMuscleClipBlob<SwappedStreamedReader>(ClipMuscleConstant*&, uint32_t&, SwappedStreamedReader&);
template void TransferMuscleClipBlob<TypeTreeGenerator>(ClipMuscleConstant*&, uint32_t&, TypeTreeGenerator&);
template void TransferMuscleClipBlob<SafeReader>(ClipMuscleConstant*&, uint32_t&, SafeReader&);
