#pragma once
// Serialized forms of the containers: core::string ("string": an "Array" of
// "char" marked kMetaInternalField, then Align), dynamic_array and
// std::vector ("vector": an "Array" of the element type). A count precedes
// the elements in the streams; the padding after a non-string array is the
// serialize function's business.
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"

template<class Container>
struct ArraySerializeTraits
{
    typedef typename Container::value_type Element;

    static const char* GetTypeString(const Container*) { return "vector"; }
    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<Element>::kMightContainPPtr;
    static constexpr bool kAllowTypeMismatch = true;
    // The count.
    static constexpr uint32_t kMinimumByteSize = 4;
};

template<class T, size_t Alignment>
struct SerializeTraits<dynamic_array<T, Alignment> > : ArraySerializeTraits<dynamic_array<T, Alignment> > {};

template<class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator> > : ArraySerializeTraits<std::vector<T, Allocator> > {};

template<>
struct SerializeTraits<core::string>
{
    static const char* GetTypeString(const core::string*) { return "string"; }
    template<class TransferFunction>
    static void Transfer(core::string& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kMetaInternalField);
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 4;
};
