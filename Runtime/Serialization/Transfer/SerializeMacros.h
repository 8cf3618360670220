#pragma once
// Declaring a class's serialize function. Every serializable class has one
// template
//   template<class TransferFunction> void Transfer(TransferFunction& transfer);
// that runs its base class's Transfer first and then names its own fields in
// order. Headers only declare it; the class's .cpp defines it and
// instantiates it once per kind (TransferInstantiation.h), so no kind is
// compiled into every file that includes the header.
//
// Classes derived from Object put DECLARE_OBJECT_SERIALIZE() in their public
// section: it declares Transfer and the overrides of Object's serialize
// operations, which IMPLEMENT_OBJECT_SERIALIZE(Class) defines.
#include "Runtime/Objects/BaseClasses/Object.h"

#define DECLARE_OBJECT_SERIALIZE() \
    template<class TransferFunction> \
    void Transfer(TransferFunction& transfer); \
    void SerializeStreamedWrite(StreamedWriter& writer) override; \
    void SerializeStreamedRead(StreamedReader& reader) override; \
    void SerializeRemapPPtrs(PPtrRemapper& remapper) override; \
    void SerializeTypeTree(TypeTreeGenerator& generator) override; \
    void SerializeStreamedReadSwapped(SwappedStreamedReader& reader) override; \
    void SerializeSafeRead(SafeReader& reader) override;
