#pragma once
// Defining and instantiating serialize functions: include this in the .cpp
// that defines a class's Transfer, after the definition:
//   INSTANTIATE_TEMPLATE_TRANSFER(Class)   for structures and classes
//   IMPLEMENT_OBJECT_SERIALIZE(Class)      for classes derived from Object
//                                          (defines the overrides as well)
// It also brings in every kind and the serialized forms of the containers
// and references, which serialize functions use.
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

// An object's serialize step in one kind. Kinds with a root field (type tree,
// safe read) wrap the object in one field "Base" typed with the class's
// registered name; the streamed kinds and the remapper have none.
template<class T, class TransferFunction>
void TransferObject(T& object, TransferFunction& transfer)
{
    if constexpr (TransferFunction::kHasRootField)
        transfer.TransferWithTypeName(object, "Base", object.GetTypeRecord()->className);
    else
        object.Transfer(transfer);
}

// The one list of kinds every serialize function is instantiated for. The
// blob, script-data and JSON kinds are instantiated only where used.
#define INSTANTIATE_TEMPLATE_TRANSFER(Class) \
    template void Class::Transfer<StreamedWriter>(StreamedWriter&); \
    template void Class::Transfer<StreamedReader>(StreamedReader&); \
    template void Class::Transfer<SwappedStreamedReader>(SwappedStreamedReader&); \
    template void Class::Transfer<PPtrRemapper>(PPtrRemapper&); \
    template void Class::Transfer<TypeTreeGenerator>(TypeTreeGenerator&); \
    template void Class::Transfer<SafeReader>(SafeReader&);

// The same for a value type whose SerializeTraits<Type>::Transfer is defined
// out of line.
#define INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(Type) \
    template void SerializeTraits<Type>::Transfer<StreamedWriter>(Type&, StreamedWriter&); \
    template void SerializeTraits<Type>::Transfer<StreamedReader>(Type&, StreamedReader&); \
    template void SerializeTraits<Type>::Transfer<SwappedStreamedReader>(Type&, SwappedStreamedReader&); \
    template void SerializeTraits<Type>::Transfer<PPtrRemapper>(Type&, PPtrRemapper&); \
    template void SerializeTraits<Type>::Transfer<TypeTreeGenerator>(Type&, TypeTreeGenerator&); \
    template void SerializeTraits<Type>::Transfer<SafeReader>(Type&, SafeReader&);

#define IMPLEMENT_OBJECT_SERIALIZE(Class) \
    void Class::SerializeStreamedWrite(StreamedWriter& writer) { TransferObject(*this, writer); } \
    void Class::SerializeStreamedRead(StreamedReader& reader) { TransferObject(*this, reader); } \
    void Class::SerializeRemapPPtrs(PPtrRemapper& remapper) { TransferObject(*this, remapper); } \
    void Class::SerializeTypeTree(TypeTreeGenerator& generator) { TransferObject(*this, generator); } \
    void Class::SerializeStreamedReadSwapped(SwappedStreamedReader& reader) { TransferObject(*this, reader); } \
    void Class::SerializeSafeRead(SafeReader& reader) { TransferObject(*this, reader); } \
    INSTANTIATE_TEMPLATE_TRANSFER(Class)
