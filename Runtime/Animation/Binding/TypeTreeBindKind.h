#pragma once
// The binding kind of a type-tree leaf a legacy float curve may drive: a
// float field, a bool (or a byte flagged as a toggle), a material or a
// sprite reference; any other field cannot be bound.
#include <cstdint>

class TypeTreeIterator;

enum TypeTreeBindKindValue : int32_t
{
    kTypeTreeBindNone = 0,
    kTypeTreeBindFloat = 5,
    kTypeTreeBindBool = 6,
    kTypeTreeBindMaterialReference = 8,
    kTypeTreeBindSpriteReference = 9
};

// By the node's type name: "float" 5, "bool" 6, "UInt8" with the toggle
// meta flag 6, "PPtr<Material>" 8, "PPtr<Sprite>" 9, else 0.
int32_t TypeTreeBindKind(const TypeTreeIterator& node);
