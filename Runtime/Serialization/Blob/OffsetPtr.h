#pragma once
// OffsetPtr<T>: a reference inside a relocatable block, stored as the signed
// distance in bytes from the pointer field itself to its target; 0 is null.
// A block of such pointers can be moved or copied as plain bytes.
#include <cstdint>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

template<class T>
class OffsetPtr
{
public:
    OffsetPtr() : m_Offset(0) {}
    // A copy would keep the distance and so point somewhere else.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    bool IsNull() const { return m_Offset == 0; }
    // Address arithmetic goes through integers: the target lies outside this
    // object.
    T* Get() const { return IsNull() ? nullptr : reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(this) + uintptr_t(m_Offset)); }
    void Reset(T* target) { m_Offset = target != nullptr ? int64_t(reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(this)) : 0; }

    T& operator*() const { return *Get(); }
    T* operator->() const { return Get(); }

private:
    int64_t m_Offset;
};

// Only the blob writer transfers offset pointers: the field, then the target
// (which it places at the end of the blob) when there is one.
template<class T>
struct SerializeTraits<OffsetPtr<T> >
{
    static const char* GetTypeString(const OffsetPtr<T>*) { return "OffsetPtr"; }
    template<class TransferFunction>
    static void Transfer(OffsetPtr<T>& data, TransferFunction& transfer)
    {
        transfer.TransferOffsetPtr(!data.IsNull(), alignof(T));
        if (!data.IsNull())
            transfer.Transfer(*data, "data");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 4;
};
