#pragma once
// The serialized forms of blob fields, for every kind but the blob writer:
// arrays ("vector": a count and an offset pointer to the elements), offset
// pointers to records ("OffsetPtr" with the record as "data"), arrays of
// such pointers, and three-float vectors held in four-lane ones ("float3").
// Reading and writing take storage from the allocator set as the transfer's
// user data; the records and element blocks it gives are never freed one by
// one. Counts are checked by the kinds' own array reads before anything is
// allocated. The type tree walks local default records.
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include "Runtime/Animation/Motus/Math/Float4.h"
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace motus
{
inline memory::Allocator* BlobAllocatorOf(TransferBase& transfer)
{
    return static_cast<memory::Allocator*>(transfer.GetUserData());
}

template<class TransferFunction>
inline constexpr bool kIsTypeTreeTransfer = std::is_same_v<TransferFunction, TypeTreeGenerator>;

// A new default record from the transfer's allocator; null when it has none
// or it fails.
template<class T>
T* NewBlobRecord(TransferBase& transfer)
{
    memory::Allocator* allocator = BlobAllocatorOf(transfer);
    void* memory = allocator != nullptr ? allocator->Allocate(sizeof(T), alignof(T)) : nullptr;
    return memory != nullptr ? new (memory) T() : nullptr;
}

// A three-float vector kept in a four-lane one: x, y, z stored, the fourth
// lane 0 after reading.
struct StoredFloat3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    StoredFloat3() = default;
    explicit StoredFloat3(const float4& value) : x(value[0]), y(value[1]), z(value[2]) {}
    explicit operator float4() const { return float4{ x, y, z, 0.0f }; }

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

inline StoredFloat3 ToStored(const float4& value) { return StoredFloat3(value); }
inline float4 FromStored(const StoredFloat3& value) { return float4(value); }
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

// A "vector" of plain elements (no offset pointers inside) as Stored, held
// as T (each converts to the other): read storage for exactly count elements comes from the allocator
// (none for 0; an allocator failure leaves the array empty); earlier storage
// stays in the allocator.
template<class Stored, class T, class TransferFunction>
void TransferBlobVectorAs(uint32_t& count, OffsetPtr<T>& data, const char* name, TransferFunction& transfer)
{
    dynamic_array<Stored> stored(kMemTempAlloc);
    if (!data.IsNull())
    {
        stored.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            stored[i] = Stored(data.Get()[i]);
    }
    transfer.Transfer(stored, name);
    if constexpr (TransferFunction::kIsReading)
    {
        memory::Allocator* allocator = BlobAllocatorOf(transfer);
        T* target = nullptr;
        if (!stored.empty())
        {
            void* memory = allocator != nullptr ? allocator->Allocate(stored.size() * sizeof(T), alignof(T)) : nullptr;
            if (memory == nullptr)
                stored.clear();
            else
            {
                target = static_cast<T*>(memory);
                for (size_t i = 0; i < stored.size(); ++i)
                {
                    // A stored flag is any byte the file holds: it is read
                    // as a byte, since a bool holding another value than 0
                    // or 1 cannot be read.
                    if constexpr (std::is_same_v<Stored, bool>)
                        new (&target[i]) T(static_cast<T>(reinterpret_cast<const unsigned char*>(stored.data())[i] != 0));
                    else
                        new (&target[i]) T(static_cast<T>(stored[i]));
                }
            }
        }
        data.Reset(target);
        count = uint32_t(stored.size());
    }
}

template<class T, class TransferFunction>
void TransferBlobVector(uint32_t& count, OffsetPtr<T>& data, const char* name, TransferFunction& transfer)
{
    TransferBlobVectorAs<T>(count, data, name, transfer);
}

// "OffsetPtr" with its record as child "data", transferred as Form (a
// struct holding a reference to the record) when the record's stored form
// is not its own. Reading and writing first give a null pointer a new
// default record (the writer's stays in the blob); the safe reader gets
// here only for a field the stored data has. Without storage the record is
// transferred from a local and stays null.
template<class T, class Form = void>
struct BlobPointerField
{
    OffsetPtr<T>& pointer;

    static const char* GetTypeString() { return "OffsetPtr"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (!kIsTypeTreeTransfer<TransferFunction>)
        {
            if (pointer.IsNull())
                pointer.Reset(NewBlobRecord<T>(transfer));
            if (!pointer.IsNull())
            {
                TransferRecord(*pointer, transfer);
                return;
            }
        }
        T local;
        TransferRecord(local, transfer);
    }

private:
    template<class TransferFunction>
    static void TransferRecord(T& record, TransferFunction& transfer)
    {
        if constexpr (std::is_void_v<Form>)
            transfer.Transfer(record, "data");
        else
        {
            Form form{ record };
            transfer.Transfer(form, "data");
        }
    }
};

template<class Form = void, class T, class TransferFunction>
void TransferBlobPointer(OffsetPtr<T>& pointer, const char* name, TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
        return;
    BlobPointerField<T, Form> field{ pointer };
    transfer.Transfer(field, name);
}

// One element of an array of pointers while it is transferred: the record's
// address (a stored offset would be relative to where the element sat).
template<class T>
struct BlobPointerSlot
{
    T* record = nullptr;
};

// A "vector" of "OffsetPtr" elements, each record created and read before
// the next one; the offsets are written into a block from the allocator
// once every record is read.
template<class T, class TransferFunction>
void TransferBlobPointerArray(uint32_t& count, OffsetPtr<OffsetPtr<T> >& data, const char* name, TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
        return;
    // A read makes every record anew; the other kinds walk the stored ones.
    dynamic_array<BlobPointerSlot<T> > slots(kMemTempAlloc);
    if (!TransferFunction::kIsReading && !data.IsNull())
    {
        slots.resize_initialized(count, BlobPointerSlot<T>());
        for (uint32_t i = 0; i < count; ++i)
            slots[i].record = data.Get()[i].Get();
    }
    transfer.Transfer(slots, name);
    // The writer completes null elements with default records.
    if constexpr (TransferFunction::kIsWriting)
    {
        for (uint32_t i = 0; i < count && i < slots.size(); ++i)
            data.Get()[i].Reset(slots[i].record);
    }
    if constexpr (TransferFunction::kIsReading)
    {
        memory::Allocator* allocator = BlobAllocatorOf(transfer);
        OffsetPtr<T>* block = nullptr;
        if (!slots.empty())
        {
            void* memory = allocator != nullptr ? allocator->Allocate(slots.size() * sizeof(OffsetPtr<T>), alignof(OffsetPtr<T>)) : nullptr;
            if (memory == nullptr)
                slots.clear();
            else
            {
                block = static_cast<OffsetPtr<T>*>(memory);
                for (size_t i = 0; i < slots.size(); ++i)
                    new (&block[i]) OffsetPtr<T>();
                for (size_t i = 0; i < slots.size(); ++i)
                    block[i].Reset(slots[i].record);
            }
        }
        data.Reset(block);
        count = uint32_t(slots.size());
    }
}
}

template<class T>
struct SerializeTraits<motus::BlobPointerSlot<T> >
{
    static const char* GetTypeString(const motus::BlobPointerSlot<T>*) { return "OffsetPtr"; }
    template<class TransferFunction>
    static void Transfer(motus::BlobPointerSlot<T>& slot, TransferFunction& transfer)
    {
        if constexpr (!motus::kIsTypeTreeTransfer<TransferFunction>)
        {
            if (slot.record == nullptr)
                slot.record = motus::NewBlobRecord<T>(transfer);
            if (slot.record != nullptr)
            {
                transfer.Transfer(*slot.record, "data");
                return;
            }
        }
        T local;
        transfer.Transfer(local, "data");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = false;
    // The smallest record stored behind a pointer.
    static constexpr uint32_t kMinimumByteSize = 4;
};
