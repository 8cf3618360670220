#include "Runtime/Serialization/TypeTree/TypeTreeLinks.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/SafeReader/SafeReaderNodes.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
    // The common strings the marks below look for, as nodes name them. They
    // are found by scanning the table, not through the common-string index:
    // a table made before the index is built must mark the same nodes, and a
    // tree's own string at offset 0 must never pass for a common one.
    struct CommonNames
    {
        uint32_t array, size, data, intType, int64Type;
        bool found; // every one is in the table
    };

    // text's offset in the common table with kCommonStringOffsetBit, or 0.
    uint32_t FindCommonOffset(const char* text)
    {
        for (size_t at = 0; at + 1 < kCommonStringTableSize; at += strlen(kCommonStringTable + at) + 1)
            if (strcmp(kCommonStringTable + at, text) == 0)
                return uint32_t(at) | kCommonStringOffsetBit;
        return 0;
    }

    CommonNames FindCommonNames()
    {
        CommonNames names = { FindCommonOffset("Array"), FindCommonOffset("size"), FindCommonOffset("data"), FindCommonOffset("int"),
            FindCommonOffset("SInt64"), false };
        names.found = names.array != 0 && names.size != 0 && names.data != 0 && names.intType != 0 && names.int64Type != 0;
        return names;
    }

    using SafeReaderNodes::HasOwnFixedSize;
    using SafeReaderNodes::IsFixedWithoutAlignment;

    // The scalarElement of node, from the links already worked out.
    uint32_t ScalarElement(const TypeTreeNode* nodes, const TypeTreeNodeLinks* links, size_t node, const CommonNames& common)
    {
        const uint32_t array = links[node].firstChild;
        if (nodes[node].m_IsArray || nodes[node].m_ByteSize >= 0 || array == 0 || links[array].nextSibling != 0)
            return 0;
        const TypeTreeNode& arrayNode = nodes[array];
        if (!arrayNode.m_IsArray || arrayNode.m_FieldNameOffset != common.array || HasOwnFixedSize(arrayNode))
            return 0;
        const uint32_t size = links[array].firstChild;
        if (size == 0 || nodes[size].m_FieldNameOffset != common.size || nodes[size].m_TypeNameOffset != common.intType || nodes[size].m_ByteSize != 4 ||
            !IsFixedWithoutAlignment(nodes[size]))
            return 0;
        const uint32_t element = links[size].nextSibling;
        return element != 0 && nodes[element].m_FieldNameOffset == common.data && IsFixedWithoutAlignment(nodes[element]) ? element : 0;
    }

    // The referenceFileID of node, from the links already worked out.
    uint32_t ReferenceFileID(const TypeTreeNode* nodes, const TypeTreeNodeLinks* links, size_t node, const CommonNames& common)
    {
        const uint32_t file = links[node].firstChild;
        if (nodes[node].m_IsArray || file == 0 || nodes[file].m_TypeNameOffset != common.intType || !HasOwnFixedSize(nodes[file]))
            return 0;
        const uint32_t path = links[file].nextSibling;
        return path != 0 && nodes[path].m_TypeNameOffset == common.int64Type ? file : 0;
    }

    TypeTreeLinkTable* MakeTable(const TypeTreeNode* nodes, size_t count, MemoryLabel label)
    {
        static_assert(alignof(TypeTreeNodeLinks) <= alignof(TypeTreeReadPlan*), "the links follow the plan slots aligned");
        const size_t bytes = sizeof(TypeTreeLinkTable) + count * (sizeof(TypeTreeNodeLinks) + sizeof(TypeTreeReadPlan*));
        void* block = MallocWithLabel(bytes, alignof(TypeTreeLinkTable), label);
        if (block == nullptr)
            return nullptr;
        TypeTreeLinkTable* table = new (block) TypeTreeLinkTable{ nodes, count, label, nullptr };
        TypeTreeReadPlan** plans = table->Plans();
        for (size_t i = 0; i < count; ++i)
            plans[i] = nullptr;
        TypeTreeNodeLinks* links = table->Links();
        // waiting[d] for d up to the last node's depth: the last node of
        // depth d passed since the last node of a smaller depth, which the
        // next node of depth d follows; kNone when there is none.
        const uint32_t kNone = UINT32_MAX;
        uint32_t waiting[256];
        int deepest = -1;
        for (size_t i = 0; i < count; ++i)
        {
            const int depth = nodes[i].m_Depth;
            links[i].nextSibling = 0;
            links[i].firstChild = i + 1 < count && nodes[i + 1].m_Depth == depth + 1 ? uint32_t(i + 1) : 0;
            if (depth > deepest)
                for (int skipped = deepest + 1; skipped < depth; ++skipped)
                    waiting[skipped] = kNone;
            else if (waiting[depth] != kNone)
                links[waiting[depth]].nextSibling = uint32_t(i);
            waiting[depth] = uint32_t(i);
            deepest = depth;
        }
        const CommonNames common = FindCommonNames();
        for (size_t i = 0; i < count; ++i)
        {
            links[i].scalarElement = common.found ? ScalarElement(nodes, links, i, common) : 0;
            links[i].referenceFileID = common.found ? ReferenceFileID(nodes, links, i, common) : 0;
        }
        return table;
    }

    void FreeTables(TypeTreeLinkTable* table)
    {
        while (table != nullptr)
        {
            TypeTreeLinkTable* replaced = table->replaced;
            TypeTreeReadPlan** plans = table->Plans();
            for (size_t i = 0; i < table->count; ++i)
                if (plans[i] != nullptr)
                    FreeWithLabel(plans[i], table->label);
            FreeWithLabel(table, table->label);
            table = replaced;
        }
    }
}

TypeTreeLinkTable* TypeTreeLinks::Table(const TypeTreeNode* nodes, size_t count, MemoryLabel label) const
{
    TypeTreeLinkTable* current = __atomic_load_n(&m_Table, __ATOMIC_ACQUIRE);
    for (;;)
    {
        if (current != nullptr && current->Describes(nodes, count))
            return current;
        TypeTreeLinkTable* made = MakeTable(nodes, count, label);
        if (made == nullptr)
            return nullptr;
        made->replaced = current;
        if (__atomic_compare_exchange_n(&m_Table, &current, made, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return made;
        // Another reader published first; current now holds its table.
        made->replaced = nullptr;
        FreeTables(made);
    }
}

void TypeTreeLinks::PublishPlan(const TypeTreeNode* nodes, size_t count, MemoryLabel label, size_t node, const char* requestedType,
    const TypeTreeReadStep* steps, uint32_t stepCount) const
{
    TypeTreeLinkTable* table = Table(nodes, count, label);
    if (table == nullptr || node >= count || __atomic_load_n(&table->Plans()[node], __ATOMIC_ACQUIRE) != nullptr)
        return;
    void* block = MallocWithLabel(sizeof(TypeTreeReadPlan) + stepCount * sizeof(TypeTreeReadStep), alignof(TypeTreeReadStep), label);
    if (block == nullptr)
        return;
    TypeTreeReadPlan* plan = new (block) TypeTreeReadPlan{ requestedType, stepCount };
    TypeTreeReadStep* copied = reinterpret_cast<TypeTreeReadStep*>(plan + 1);
    for (uint32_t i = 0; i < stepCount; ++i)
        copied[i] = steps[i];
    TypeTreeReadPlan* none = nullptr;
    // A reader on another thread may have published first: its plan stays.
    if (!__atomic_compare_exchange_n(&table->Plans()[node], &none, plan, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        FreeWithLabel(plan, label);
}

void TypeTreeLinks::Forget()
{
    FreeTables(m_Table);
    m_Table = nullptr;
}
