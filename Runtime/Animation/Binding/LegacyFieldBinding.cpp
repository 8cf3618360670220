/*
 * Resolves a dotted field name to an address inside a live object, then writes curve values
 * through that address. Binding takes the class's type tree from the shared cache, finds the
 * field, turns down places and types a curve cannot use, and adds the field's byte offset to the
 * object's address. Writing needs only the finished binding and does no lookup. While the cache is
 * null, every bind returns false.
 */
#include "Runtime/Animation/Binding/LegacyFieldBinding.h"

#include <cmath>
#include <unordered_map>
#include "Runtime/Animation/Binding/TypeTreeBindKind.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
// The generated trees by class; they belong to the cache.
class LegacyFieldTypeTreeCache
{
public:
    LegacyFieldTypeTreeCache() = default;
    // A copy would hold the same raw tree pointers, and both destructors would delete them.
    LegacyFieldTypeTreeCache(const LegacyFieldTypeTreeCache&) = delete;
    LegacyFieldTypeTreeCache& operator=(const LegacyFieldTypeTreeCache&) = delete;
    ~LegacyFieldTypeTreeCache()
    {
        for (auto& entry : m_Trees)
            DeleteWithLabel(entry.second, kMemTypeTree);
    }

    // The class's tree, generated over object the first time; null when
    // there was no memory for it.
    const TypeTree* Get(Object& object)
    {
        const TypeRecord* type = object.GetTypeRecord();
        const auto found = m_Trees.find(type);
        if (found != m_Trees.end())
            return found->second;
        TypeTree* tree = NewWithLabel<TypeTree>(kMemTypeTree, kMemTypeTree);
        // A failed allocation is not stored in the map, so a later call for the class tries again.
        if (tree == nullptr)
            return nullptr;
        GenerateTypeTree(object, *tree, 0);
        m_Trees.emplace(type, tree);
        return tree;
    }

private:
    std::unordered_map<const TypeRecord*, TypeTree*> m_Trees;
};

constinit LazyStaticPointer<LegacyFieldTypeTreeCache> s_LegacyFieldTrees(kMemTypeTree, 16);
}

bool BindLegacyField(Object& target, const char* attribute, LegacyFieldBinding& binding)
{
    // Resetting first means a failed bind leaves kind 0 and a null target, whatever the binding
    // held before.
    binding = LegacyFieldBinding();
    LegacyFieldTypeTreeCache* cache = s_LegacyFieldTrees.Get();
    const TypeTree* tree = cache != nullptr ? cache->Get(target) : nullptr;
    if (tree == nullptr)
        return false;
    const TypeTreeIterator field = tree->Root().FindChild(attribute);
    if (field.IsNull())
        return false;
    const uint32_t offset = field.GetByteOffset();
    // Transforms and game objects have no script part: an offset into one
    // cannot be used.
    if (offset == kNoTypeTreeByteOffset || (offset & kScriptByteOffsetBit) != 0)
        return false;
    binding.kind = TypeTreeBindKind(field);
    if (binding.kind == kTypeTreeBindNone)
        return false;
    // The result is a raw address inside target, so the binding may be used only while that object
    // is alive.
    binding.target = reinterpret_cast<uint8_t*>(&target) + offset;
    return true;
}

void SetLegacyFieldValue(const LegacyFieldBinding& binding, float value)
{
    // Kind 0 matches neither branch, so the null target of a failed bind is never written through.
    // For a bool field -0.5 stores 1, while 0.0005 and NaN store 0.
    if (binding.kind == kTypeTreeBindFloat)
        *static_cast<float*>(binding.target) = value;
    else if (binding.kind == kTypeTreeBindBool)
        *static_cast<uint8_t*>(binding.target) = std::fabs(value) > 0.001f ? 1 : 0;
}

void RegisterLegacyFieldTypeTreeCache()
{
    static bool s_Registered = false;
    if (s_Registered)
        return;
    s_Registered = true;
    s_LegacyFieldTrees.Register("LegacyFieldTypeTrees", "Animation", true, 0);
}
