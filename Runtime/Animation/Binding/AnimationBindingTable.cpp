/*
 * Builds a table that maps the CRC-32 of a field's dotted path to the place and kind of its value
 * in an object, then looks entries up by that id. The builder walks the object's generated type
 * tree, keeping floats, bools and, for script classes, object references. It sorts the entries
 * last, and the binary search in the lookup depends on that order. The caller owns the table and
 * hands it back to DestroyAnimationBindingTable.
 */
#include "Runtime/Animation/Binding/AnimationBindingTable.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
// The not-animatable flag overrides the type. A UInt8 counts as a bool only when it is flagged as
// a toggle; otherwise it stays unbound like other types.
int32_t ValueKind(const TypeTreeNode& node, const char* type)
{
    if ((node.m_MetaFlag & kMetaNotAnimatable) != 0)
        return kUnbound;
    if (std::strcmp(type, "float") == 0)
        return kBindFloat;
    if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (node.m_MetaFlag & kMetaToggle) != 0))
        return kBindBool;
    return kUnbound;
}

// The engine class a script reference field ("PPtr<$Name>") refers to;
// null for other fields and for references to behaviours or any object,
// which no curve can address by class.
const TypeRecord* ScriptReferenceType(const char* type)
{
    static const char kPrefix[] = "PPtr<$";
    const size_t prefixLength = sizeof(kPrefix) - 1;
    const size_t length = std::strlen(type);
    // Asks for at least one character between the prefix and the closing bracket. "PPtr<$Name>"
    // has 11 characters, 6 of them prefix, which leaves 11 - 6 - 1 = 4 for the name.
    if (length <= prefixLength + 1 || std::strncmp(type, kPrefix, prefixLength) != 0 || type[length - 1] != '>')
        return nullptr;
    const core::string name(type + prefixLength, length - prefixLength - 1);
    const TypeRecord* referenced = GetTypeRegistry().FindTypeByName(name.c_str());
    if (referenced == nullptr || referenced == &TypeRecords::MonoBehaviour || referenced == &TypeRecords::Object)
        return nullptr;
    return referenced;
}

// A reference is stored as an instance id, so the tree knows no place for
// it: the script class's field gives it.
void AddScriptReference(AnimationBindingTable& table, const ScriptClass& scriptClass, const TypeTreeIterator& field, uint32_t attributeID)
{
    const TypeRecord* referenced = ScriptReferenceType(field.Type());
    const ScriptFieldInfo* scriptField = referenced != nullptr ? Scripting::GetFieldByName(&scriptClass, field.Name()) : nullptr;
    const int32_t offset = scriptField != nullptr ? Scripting::GetFieldOffset(scriptField) : -1;
    // An unsuitable type, a field the class lacks and a negative offset all end up as -1 and add
    // no entry.
    if (offset >= 0)
        table.entries.push_back(AnimationBindingEntry{ attributeID, uint32_t(offset), kBindPPtr, referenced });
}
}

AnimationBindingTable* BuildAnimationBindingTable(Object& object, const ScriptClass* scriptClass)
{
    AnimationBindingTable* table = NewWithLabel<AnimationBindingTable>(kMemAnimation);
    if (table == nullptr)
        return nullptr;
    table->scriptClass = scriptClass;
    table->type = object.GetTypeRecord();
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(object, tree, 0);
    // The running CRC state of each depth's current node: a child continues
    // its parent's with "." and its own name, so the id is the CRC-32 of the
    // dotted path.
    uint32_t states[256];
    // Relies on parents preceding their children: the slot one depth up then holds the parent's
    // state. The root's name is not part of the path, so a field x inside m_Pos hashes as
    // "m_Pos.x".
    for (size_t i = 1; i < tree.m_Nodes.size(); ++i)
    {
        const TypeTreeNode& node = tree.m_Nodes[i];
        if (node.m_Depth == 0)
            continue;
        const TypeTreeIterator field(&tree, i);
        const char* name = field.Name();
        uint32_t state = node.m_Depth == 1 ? CRCBegin() : CRCFeed(states[node.m_Depth - 1], ".", 1);
        state = CRCFeed(state, name, std::strlen(name));
        // The unfinished state is kept, because children go on feeding it; CRCDone is applied only
        // where an id is needed.
        states[node.m_Depth] = state;

        // A node beyond the end of the offsets is treated as having none.
        const uint32_t offset = i < tree.m_ByteOffsets.size() ? tree.m_ByteOffsets[i] : kNoTypeTreeByteOffset;
        const int32_t kind = ValueKind(node, field.Type());
        // With a script class only offsets carrying the script bit are taken, without one only
        // those lacking it. The bit is masked off, so the entry holds a plain offset.
        if (kind != kUnbound && offset != kNoTypeTreeByteOffset && ((offset & kScriptByteOffsetBit) != 0) == (scriptClass != nullptr))
            table->entries.push_back(AnimationBindingEntry{ CRCDone(state), offset & ~kScriptByteOffsetBit, kind, nullptr });
        else if (kind == kUnbound && scriptClass != nullptr && node.m_Depth == 1)
            AddScriptReference(*table, *scriptClass, field, CRCDone(state));
    }
    // Entries with equal ids keep their tree order, so a lookup returns the one met first.
    std::stable_sort(table->entries.begin(), table->entries.end(),
        [](const AnimationBindingEntry& a, const AnimationBindingEntry& b) { return a.attributeID < b.attributeID; });
    return table;
}

void DestroyAnimationBindingTable(AnimationBindingTable* table)
{
    // The label must match the one the table was allocated with.
    DeleteWithLabel(table, kMemAnimation);
}

const AnimationBindingEntry* FindAnimationBindingEntry(const AnimationBindingTable& table, uint32_t attributeID)
{
    const auto found = std::lower_bound(table.entries.begin(), table.entries.end(), attributeID,
        [](const AnimationBindingEntry& entry, uint32_t id) { return entry.attributeID < id; });
    // The search stops at the first id not below the wanted one, so equality still has to be
    // tested: with ids 5 and 9, asking for 7 lands on 9 and gives null. The result points into the
    // table and lasts only as long as its entries do.
    return found != table.entries.end() && found->attributeID == attributeID ? &*found : nullptr;
}
