#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstantTransfer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Animation/Motus/Math/Float4Transfer.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

using namespace motus;

namespace
{
const size_t kGoalCapacity = kHumanGoalCount;

// A three-float vector kept in a four-lane one: x, y, z stored, the fourth
// lane 0 after reading.
struct StoredFloat3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const char* GetTypeString() { return "float3"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

StoredFloat3 ToStored(const float4& value) { return StoredFloat3{ value[0], value[1], value[2] }; }
float4 FromStored(const StoredFloat3& value) { return float4{ value.x, value.y, value.z, 0.0f }; }
template<class T>
const T& ToStored(const T& value) { return value; }
template<class T>
const T& FromStored(const T& value) { return value; }

template<class TransferFunction>
void TransferFloat3(float4& value, const char* name, TransferFunction& transfer)
{
    StoredFloat3 stored = ToStored(value);
    transfer.Transfer(stored, name);
    value = FromStored(stored);
}

memory::Allocator* AllocatorOf(TransferBase& transfer)
{
    return static_cast<memory::Allocator*>(transfer.GetUserData());
}

// A fixed-capacity array stored as a count and that many elements; the
// writer stores the whole capacity. A stored count above the capacity is
// read whole and the surplus discarded, so the fields after it are read
// where they lie; elements past a smaller count keep their values.
template<class Stored, class T, size_t N, class TransferFunction>
void TransferStaticVector(T (&values)[N], const char* name, TransferFunction& transfer)
{
    dynamic_array<Stored> stored(kMemTempAlloc);
    stored.resize_uninitialized(N);
    for (size_t i = 0; i < N; ++i)
        stored[i] = ToStored(values[i]);
    transfer.TransferWithTypeName(stored, name, "staticvector");
    if constexpr (TransferFunction::kIsReading)
    {
        const size_t count = std::min(stored.size(), N);
        for (size_t i = 0; i < count; ++i)
            values[i] = FromStored(stored[i]);
    }
}

// A "vector" inside the blob: a count and an OffsetPtr. Read storage for
// exactly count elements comes from the allocator (none for 0); earlier
// storage stays in the allocator.
template<class T, class TransferFunction>
void TransferBlobVector(uint32_t& count, OffsetPtr<T>& data, const char* name, TransferFunction& transfer)
{
    dynamic_array<T> stored(kMemTempAlloc);
    if (!data.IsNull())
    {
        stored.resize_uninitialized(count);
        memcpy(static_cast<void*>(stored.data()), data.Get(), size_t(count) * sizeof(T));
    }
    transfer.Transfer(stored, name);
    if constexpr (TransferFunction::kIsReading)
    {
        memory::Allocator* allocator = AllocatorOf(transfer);
        T* target = nullptr;
        if (!stored.empty())
        {
            target = allocator != nullptr ? static_cast<T*>(allocator->Allocate(stored.size() * sizeof(T), alignof(T))) : nullptr;
            if (target == nullptr)
                stored.clear();
            else
                memcpy(static_cast<void*>(target), stored.data(), stored.size() * sizeof(T));
        }
        data.Reset(target);
        count = uint32_t(stored.size());
    }
}

// "OffsetPtr" with its target as child "data"; the target exists (the
// reading and writing kinds complete the constant first, the type tree walks
// locals).
template<class T>
struct BlobPointerField
{
    T& target;

    static const char* GetTypeString() { return "OffsetPtr"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(target, "data"); }
};

template<class T, class TransferFunction>
void TransferBlobPointer(T& target, const char* name, TransferFunction& transfer)
{
    BlobPointerField<T> field{ target };
    transfer.Transfer(field, name);
}
}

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
        TransferStaticVector<HumanGoal>(data.m_GoalArray, "m_GoalArray", transfer);
        transfer.Transfer(data.m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(data.m_RightHandPose, "m_RightHandPose");
        TransferStaticVector<float>(data.m_DoFArray, "m_DoFArray", transfer);
        TransferStaticVector<StoredFloat3>(data.m_TDoFArray, "m_TDoFArray", transfer);
    }
};

template<>
struct SerializeTraits<ValueConstant> : ValueTypeSerializeTraits<12>
{
    static const char* GetTypeString(const ValueConstant*) { return "ValueConstant"; }
    template<class TransferFunction>
    static void Transfer(ValueConstant& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_ID, "m_ID");
        transfer.Transfer(data.m_Type, "m_Type");
        transfer.Transfer(data.m_Index, "m_Index");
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
struct SerializeTraits<ValueArrayConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ValueArrayConstant*) { return "ValueArrayConstant"; }
    template<class TransferFunction>
    static void Transfer(ValueArrayConstant& data, TransferFunction& transfer)
    {
        TransferBlobVector(data.m_Count, data.m_ValueArray, "m_ValueArray", transfer);
    }
};

template<>
struct SerializeTraits<StreamedClip> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const StreamedClip*) { return "StreamedClip"; }
    template<class TransferFunction>
    static void Transfer(StreamedClip& data, TransferFunction& transfer)
    {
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
        ValueArrayConstant local;
        TransferBlobPointer(data.m_Binding.IsNull() ? local : *data.m_Binding, "m_Binding", transfer);
    }
};

template<>
struct SerializeTraits<ClipMuscleConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ClipMuscleConstant*) { return "ClipMuscleConstant"; }
    template<class TransferFunction>
    static void Transfer(ClipMuscleConstant& data, TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(data.m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(data.m_StartX, "m_StartX");
        transfer.Transfer(data.m_StopX, "m_StopX");
        transfer.Transfer(data.m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(data.m_RightFootStartX, "m_RightFootStartX");
        TransferFloat3(data.m_AverageSpeed, "m_AverageSpeed", transfer);
        Clip local;
        TransferBlobPointer(data.m_Clip.IsNull() ? local : *data.m_Clip, "m_Clip", transfer);
        transfer.Transfer(data.m_StartTime, "m_StartTime");
        transfer.Transfer(data.m_StopTime, "m_StopTime");
        transfer.Transfer(data.m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(data.m_Level, "m_Level");
        transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(data.m_AverageAngularSpeed, "m_AverageAngularSpeed");
        TransferStaticVector<int32_t>(data.m_IndexArray, "m_IndexArray", transfer);
        TransferBlobVector(data.m_ValueArrayDeltaCount, data.m_ValueArrayDelta, "m_ValueArrayDelta", transfer);
        TransferBlobVector(data.m_ValueArrayReferencePoseCount, data.m_ValueArrayReferencePose, "m_ValueArrayReferencePose", transfer);
        transfer.Transfer(data.m_Mirror, "m_Mirror");
        transfer.Transfer(data.m_LoopTime, "m_LoopTime");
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
template<class TransferFunction>
CachedReader& ReaderCursor(TransferFunction& transfer) { return transfer.GetCachedReader(); }

// The stored size when the data left could hold a constant of it.
template<class TransferFunction>
size_t BelievableReservation(uint32_t muscleClipSize, TransferFunction& transfer)
{
    const uint64_t limit = 2 * ReaderCursor(transfer).GetBytesLeft() + sizeof(ClipMuscleConstant);
    return muscleClipSize <= limit ? muscleClipSize : 0;
}
}

template<class TransferFunction>
void TransferMuscleClipBlob(ClipMuscleConstant*& constant, uint32_t& muscleClipSize, TransferFunction& transfer)
{
    transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        ClipMuscleConstant local;
        transfer.Transfer(local, "m_MuscleClip");
    }
    else
    {
        memory::ChainedAllocator* allocator = static_cast<memory::ChainedAllocator*>(transfer.GetUserData());
        if (constant == nullptr && allocator != nullptr)
        {
            if constexpr (TransferFunction::kIsReading)
                allocator->Reserve(BelievableReservation(muscleClipSize, transfer));
            constant = CreateClipMuscleConstant(*allocator);
        }
        if (constant != nullptr && allocator != nullptr && !CompleteClipMuscleConstant(*constant, *allocator))
            constant = nullptr;
        if (constant == nullptr)
            return;
        transfer.Transfer(*constant, "m_MuscleClip");
    }
}

template void TransferMuscleClipBlob<StreamedWriter>(ClipMuscleConstant*&, uint32_t&, StreamedWriter&);
template void TransferMuscleClipBlob<StreamedReader>(ClipMuscleConstant*&, uint32_t&, StreamedReader&);
template void TransferMuscleClipBlob<SwappedStreamedReader>(ClipMuscleConstant*&, uint32_t&, SwappedStreamedReader&);
template void TransferMuscleClipBlob<TypeTreeGenerator>(ClipMuscleConstant*&, uint32_t&, TypeTreeGenerator&);
template void TransferMuscleClipBlob<SafeReader>(ClipMuscleConstant*&, uint32_t&, SafeReader&);
