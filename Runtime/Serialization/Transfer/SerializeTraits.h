#pragma once
// SerializeTraits<T>: what every kind needs to know about a serialized value
// type: its type name (as type trees record it), its serialize step, and a
// few properties the kinds use to take shortcuts.
//
// The primary template serves structures and classes with a member
//   template<class TransferFunction> void Transfer(TransferFunction&);
// and a static GetTypeString(). Scalars are specialized below; containers,
// references and the engine's value types in Runtime/Serialization/ValueTypes.
#include <cstdint>

template<class T, class Enable = void>
struct SerializeTraits
{
    static const char* GetTypeString(const T*) { return T::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }

    // Scalars move as raw bytes (and arrays of them as one block).
    static constexpr bool kIsBasicType = false;
    // The remapper walks only values that may hold references.
    static constexpr bool kMightContainPPtr = true;
    // Structures are read field by field by the safe reader even when the
    // stored type name differs.
    static constexpr bool kAllowTypeMismatch = true;
    // The fewest bytes one value takes in a stream; the count check of every
    // array read multiplies the count by it (at least 1).
    static constexpr uint32_t kMinimumByteSize = 1;
};

// Records of plain floats and ints whose memory is their stream layout (no
// padding, nothing to convert) set kStreamsAsBlock: the native-order reader
// copies an array of them as one block. Traits without it stream element by
// element.
template<class T, class = void>
struct StreamsAsBlock
{
    static constexpr bool value = false;
};

template<class T>
struct StreamsAsBlock<T, decltype(void(SerializeTraits<T>::kStreamsAsBlock))>
{
    static constexpr bool value = SerializeTraits<T>::kStreamsAsBlock;
};

template<class T>
struct BasicTypeSerializeTraits
{
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { transfer.TransferBasicData(data); }

    static constexpr bool kIsBasicType = true;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = false;
    static constexpr uint32_t kMinimumByteSize = sizeof(T);
};

#define TARVO_BASIC_SERIALIZE_TRAITS(Type, Name) \
    template<> \
    struct SerializeTraits<Type> : BasicTypeSerializeTraits<Type> \
    { \
        static const char* GetTypeString(const Type*) { return Name; } \
    };

TARVO_BASIC_SERIALIZE_TRAITS(bool, "bool")
TARVO_BASIC_SERIALIZE_TRAITS(char, "char")
TARVO_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8")
TARVO_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
TARVO_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
TARVO_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
TARVO_BASIC_SERIALIZE_TRAITS(int32_t, "int")
TARVO_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
TARVO_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64")
TARVO_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
TARVO_BASIC_SERIALIZE_TRAITS(float, "float")
TARVO_BASIC_SERIALIZE_TRAITS(double, "double")

#undef TARVO_BASIC_SERIALIZE_TRAITS
