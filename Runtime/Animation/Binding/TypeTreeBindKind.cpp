/*
 * Maps a type-tree node to the kind of value a curve can drive, by exact, case-sensitive
 * comparison of its type name. A null node gives none, so the result of a failed search can be
 * passed in.
 */
#include "Runtime/Animation/Binding/TypeTreeBindKind.h"

#include <cstring>
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

int32_t TypeTreeBindKind(const TypeTreeIterator& node)
{
    if (node.IsNull())
        return kTypeTreeBindNone;
    const char* type = node.Type();
    if (std::strcmp(type, "float") == 0)
        return kTypeTreeBindFloat;
    if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (node.GetNode().m_MetaFlag & kMetaToggle) != 0))
        return kTypeTreeBindBool;
    if (std::strcmp(type, "PPtr<Material>") == 0)
        return kTypeTreeBindMaterialReference;
    if (std::strcmp(type, "PPtr<Sprite>") == 0)
        return kTypeTreeBindSpriteReference;
    return kTypeTreeBindNone;
}
