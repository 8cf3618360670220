#pragma once
// The animatable fields of one class, read once from its generated type
// tree: every float, bool and (for script classes) object-reference field
// with its place in the object and the CRC-32 of its dotted path, sorted by
// that id so a curve's attribute is found by binary search. Every object of
// a class has its fields at the same offsets, so one table serves them all.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class Object;
class ScriptClass;
struct TypeRecord;

// The meta flag of float and bool fields that are never animated: their
// class applies them itself.
const uint32_t kMetaNotAnimatable = 0x800000u;

enum AnimationBindingKind : int32_t
{
    kUnbound = 0,
    kBindFloat = 5,
    kBindBool = 6,
    kBindGameObjectActive = 7,
    kBindPPtr = 9
};

struct AnimationBindingEntry
{
    uint32_t attributeID;
    // From the native object, or for script classes from the script instance.
    uint32_t offset;
    int32_t kind;
    // The referenced class of a kind 9 entry.
    const TypeRecord* referencedType;
};

struct AnimationBindingTable
{
    const ScriptClass* scriptClass;
    const TypeRecord* type;
    dynamic_array<AnimationBindingEntry> entries;
};

// The table of object's class; with scriptClass, of the script fields of
// its script instance (object is then the MonoBehaviour). Null when there
// was no memory. Freed with DestroyAnimationBindingTable.
AnimationBindingTable* BuildAnimationBindingTable(Object& object, const ScriptClass* scriptClass);
void DestroyAnimationBindingTable(AnimationBindingTable* table);

// The entry of the attribute id, or null.
const AnimationBindingEntry* FindAnimationBindingEntry(const AnimationBindingTable& table, uint32_t attributeID);
