#pragma once
// References the settings hold to classes whose modules are not part of this
// library (textures, sprites). They are serialized as references of the
// class's registered name and resolved by the class's type record.
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"

// Stands for the class of a type record in PPtr's type name.
template<TypeRecord& Record>
struct ReferencedClass
{
    static const TypeRecord* GetStaticTypeRecord() { return &Record; }
};

typedef PPtr<ReferencedClass<TypeRecords::Texture2D> > Texture2DReference;
typedef PPtr<ReferencedClass<TypeRecords::Sprite> > SpriteReference;

// The referenced object when it is in memory or can be loaded and is of the
// record's class (or derived); null otherwise.
template<TypeRecord& Record>
Object* ResolveReference(const PPtr<ReferencedClass<Record> >& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(&Record) ? object : nullptr;
}
