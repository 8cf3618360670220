#pragma once
// Serialized form of a reference, "PPtr<" class name ">": m_FileID ("int")
// then m_PathID ("SInt64"), 12 bytes with no padding between. In memory it is
// the instance ID; each kind converts (TransferPPtr).
#include <cstdio>
#include <type_traits>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// "PPtr<" + className + ">" in buffer (cut to fit).
const char* FormatPPtrTypeString(char* buffer, size_t size, const char* className);

template<class T>
struct SerializeTraits<PPtr<T> >
{
    // Built on first use; classes are registered before anything serializes.
    static const char* GetTypeString(const PPtr<T>*)
    {
        struct Name
        {
            char text[128];
            Name() { FormatPPtrTypeString(text, sizeof(text), T::GetStaticTypeRecord()->className); }
        };
        static const Name name;
        return name.text;
    }
    template<class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        // The instance ID is the reference's only member, so the kinds get
        // its real address (type trees record it as m_FileID's offset).
        static_assert(sizeof(PPtr<T>) == sizeof(int32_t) && std::is_standard_layout_v<PPtr<T> >, "a reference is its instance ID");
        transfer.TransferPPtr(*reinterpret_cast<int32_t*>(&data));
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 12;
};
