#pragma once
// Stands for a class known only by its type record in a PPtr: references to
// classes whose modules live elsewhere are serialized under the class's
// registered name and resolved by its record.
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"

template<TypeRecord& Record>
struct ReferencedClass
{
    static const TypeRecord* GetStaticTypeRecord() { return &Record; }
};

// The referenced object when it is in memory or can be loaded and is of the
// record's class (or derived); null otherwise.
template<TypeRecord& Record>
Object* ResolveReference(const PPtr<ReferencedClass<Record> >& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(&Record) ? object : nullptr;
}
