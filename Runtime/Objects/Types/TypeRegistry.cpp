#include "Runtime/Objects/Types/TypeRegistry.h"
#include <cstring>
#include <new>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

static RuntimeTypeTable s_RuntimeTypeTable;
static TypeRegistry* s_TypeRegistry = nullptr;

// map[key] = value: a present key gets the new value.
template<class Map, class Key>
static void SetMapValue(Map& map, const Key& key, TypeRecord* value)
{
    auto inserted = map.insert({ key, value });
    if (!inserted.second && inserted.first != map.end())
        inserted.first->second = value;
}

TypeRegistry::TypeRegistry(RuntimeTypeTable& table)
    : m_LargestClassID(0), m_TypeTable(&table), m_ClassHooks(kMemPermanent)
{
    m_TypesByName.set_empty_key(nullptr);
    m_TypesByClassID.set_empty_key(-1);
    m_Placeholders.set_empty_key(-1);
}

void TypeRegistry::RegisterType(const TypeRegistration& registration)
{
    const TypeRecord& values = registration.record;
    TypeRecord* destination = registration.destination;
    if (const TypeRecord* registered = FindTypeByClassID(values.classID))
        ErrorString(Format("ClassID %d (%s) conflicts with that of another class (%s). Please resolve the conflict.",
            values.classID, values.className, registered->className).c_str());

    *destination = values;

    // A conflicting earlier class loses its place in this map.
    SetMapValue(m_TypesByClassID, values.classID, destination);

    if (static_cast<uint32_t>(values.classID) > m_LargestClassID)
        m_LargestClassID = static_cast<uint32_t>(values.classID);

    if (registration.initialize != nullptr || registration.postInitialize != nullptr || registration.cleanup != nullptr)
        SetClassHooks({ values.classID, registration.initialize, registration.postInitialize, registration.cleanup });

    if (!values.isExcluded)
        SetMapValue(m_TypesByName, destination->className, destination);
}

void TypeRegistry::RegisterPseudoType(int32_t classID, TypeRecord& destination, const char* name, const char* classNamespace)
{
    TypeRegistration registration = {};
    registration.record = TypeRecord{ nullptr, nullptr, name, classNamespace, classID, 0, kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &destination;
    RegisterType(registration);
}

// Keeps the hook list sorted by class ID; a class ID seen before gets the
// new hooks.
void TypeRegistry::SetClassHooks(const ClassHooks& hooks)
{
    size_t position = 0;
    while (position < m_ClassHooks.size() && m_ClassHooks[position].classID < hooks.classID)
        ++position;
    if (position < m_ClassHooks.size() && m_ClassHooks[position].classID == hooks.classID)
    {
        m_ClassHooks[position] = hooks;
        return;
    }
    const size_t oldSize = m_ClassHooks.size();
    m_ClassHooks.push_back(hooks);
    if (m_ClassHooks.size() == oldSize)
        return;
    for (size_t i = oldSize; i > position; --i)
        m_ClassHooks[i] = m_ClassHooks[i - 1];
    m_ClassHooks[position] = hooks;
}

void TypeRegistry::CallClassHooks(ClassHookFunction ClassHooks::*hook) const
{
    for (const ClassHooks& hooks : m_ClassHooks)
        if (hooks.*hook != nullptr)
            (hooks.*hook)();
}

void TypeRegistry::CallInitializeClassHooks() const
{
    CallClassHooks(&ClassHooks::initialize);
}

void TypeRegistry::CallPostInitializeClassHooks() const
{
    CallClassHooks(&ClassHooks::postInitialize);
}

void TypeRegistry::CallCleanupClassHooks() const
{
    CallClassHooks(&ClassHooks::cleanup);
}

namespace
{
    // A type of the numbering forest; child and sibling are node indices.
    struct TypeNode
    {
        TypeRecord* record;
        int32_t firstChild;
        int32_t nextSibling;
    };

    class TypeForest
    {
    public:
        TypeForest() : m_Nodes(kMemTempAlloc) {}

        // Adds the record after its base; while a record is in the forest its
        // runtimeTypeIndex holds its node index.
        void Add(TypeRecord* record)
        {
            // Bases are static records of their own: numbering writes into them.
            TypeRecord* base = const_cast<TypeRecord*>(record->base);
            if (base != nullptr && base->runtimeTypeIndex == kUndefinedRuntimeTypeIndex)
                Add(base);
            const int32_t index = static_cast<int32_t>(m_Nodes.size());
            m_Nodes.push_back(TypeNode{ record, -1, -1 });
            if (m_Nodes.size() != static_cast<size_t>(index) + 1)
                return;
            record->runtimeTypeIndex = static_cast<uint32_t>(index);
            if (base != nullptr)
                LinkChild(static_cast<int32_t>(base->runtimeTypeIndex), index);
        }

        // Numbers every tree whose root is still unassigned, depth first in
        // pre-order; returns the number of types.
        uint32_t Number() const
        {
            uint32_t next = 0;
            for (const TypeNode& node : m_Nodes)
                if (!node.record->isExcluded && node.record->runtimeTypeIndex == kUndefinedRuntimeTypeIndex)
                    NumberSubtree(node, next);
            return next;
        }

    private:
        // Children stay in ascending byte order of their names; a child goes
        // in front of the first one not below it.
        void LinkChild(int32_t parent, int32_t child)
        {
            const char* name = m_Nodes[child].record->className;
            int32_t* link = &m_Nodes[parent].firstChild;
            while (*link != -1 && strcmp(m_Nodes[*link].record->className, name) < 0)
                link = &m_Nodes[*link].nextSibling;
            m_Nodes[child].nextSibling = *link;
            *link = child;
        }

        void NumberSubtree(const TypeNode& node, uint32_t& next) const
        {
            const uint32_t first = next++;
            node.record->runtimeTypeIndex = first;
            for (int32_t child = node.firstChild; child != -1; child = m_Nodes[child].nextSibling)
                NumberSubtree(m_Nodes[child], next);
            node.record->descendantCount = next - first;
        }

        dynamic_array<TypeNode> m_Nodes;
    };
}

uint32_t TypeRegistry::AssignTypeIndices()
{
    // Unnumbered records are the ones not yet in the forest.
    for (const auto& entry : m_TypesByClassID)
        entry.second->runtimeTypeIndex = kUndefinedRuntimeTypeIndex;
    TypeForest forest;
    TypesByClassID::iterator object = m_TypesByClassID.find(0);
    if (object != m_TypesByClassID.end())
        forest.Add(object->second);
    for (const auto& entry : m_TypesByClassID)
        if (!entry.second->isExcluded && entry.second->runtimeTypeIndex == kUndefinedRuntimeTypeIndex)
            forest.Add(entry.second);
    for (const auto& entry : m_TypesByClassID)
        entry.second->runtimeTypeIndex = kUndefinedRuntimeTypeIndex;
    return forest.Number();
}

void TypeRegistry::BuildTypeTable()
{
    const uint32_t typeCount = AssignTypeIndices();
    if (typeCount > RuntimeTypeTable::kMaxRuntimeTypes)
        ErrorString(Format("%u types are registered, but the runtime type table has room for %d only.", typeCount,
            static_cast<int>(RuntimeTypeTable::kMaxRuntimeTypes)).c_str());
    m_TypeTable->count = typeCount < RuntimeTypeTable::kMaxRuntimeTypes ? typeCount : RuntimeTypeTable::kMaxRuntimeTypes;
    for (const auto& entry : m_TypesByClassID)
        if (!entry.second->isExcluded && entry.second->runtimeTypeIndex < m_TypeTable->count)
            m_TypeTable->types[entry.second->runtimeTypeIndex] = entry.second;
}

const TypeRecord* TypeRegistry::FindTypeByClassID(int32_t classID) const
{
    TypesByClassID::const_iterator found = m_TypesByClassID.find(classID);
    return found != m_TypesByClassID.end() ? found->second : nullptr;
}

const TypeRecord* TypeRegistry::FindTypeByName(const char* name, bool caseInsensitive) const
{
    if (name == nullptr)
        return nullptr;
    if (!caseInsensitive)
    {
        TypesByName::const_iterator found = m_TypesByName.find(name);
        return found != m_TypesByName.end() ? found->second : nullptr;
    }
    for (const auto& entry : m_TypesByName)
        if (StrICmp(entry.first, name) == 0)
            return entry.second;
    return nullptr;
}

const TypeRecord* TypeRegistry::GetOrCreateTypeForClassID(int32_t classID)
{
    {
        ScopedReadLock readLock(m_Lock);
        TypesByClassID::const_iterator found = m_Placeholders.find(classID);
        if (found != m_Placeholders.end())
            return found->second;
    }
    ScopedWriteLock writeLock(m_Lock);
    TypeRecord* record = new (kMemBaseObject, 16, __FILE__, __LINE__) TypeRecord(MakeUnregisteredTypeRecord(classID));
    std::pair<TypesByClassID::iterator, bool> inserted = m_Placeholders.insert({ classID, record });
    if (inserted.second)
        return record;
    // Another thread won the race (or the ID is the map's empty key).
    FreeWithLabel(record, kMemBaseObject);
    return inserted.first != m_Placeholders.end() ? inserted.first->second : nullptr;
}

void TypeRegistry::FindAllDerivedTypes(const TypeRecord* base, dynamic_array<const TypeRecord*>& result, bool onlyNonAbstract) const
{
    if (base == nullptr || base->runtimeTypeIndex >= m_TypeTable->count)
        return;
    const uint32_t end = base->runtimeTypeIndex + base->descendantCount;
    for (uint32_t index = base->runtimeTypeIndex; index < end && index < m_TypeTable->count; ++index)
    {
        const TypeRecord* type = m_TypeTable->types[index];
        if (!onlyNonAbstract || !type->isAbstract)
            result.push_back(type);
    }
}

void InitializeTypeRegistry()
{
    s_RuntimeTypeTable.count = 0;
    s_TypeRegistry = new (kMemBaseObject, 16, __FILE__, __LINE__) TypeRegistry(s_RuntimeTypeTable);
}

void CleanupTypeRegistry()
{
    DeleteWithLabel(s_TypeRegistry, kMemBaseObject);
    s_TypeRegistry = nullptr;
}

TypeRegistry& GetTypeRegistry()
{
    return *s_TypeRegistry;
}

const RuntimeTypeTable& GetRuntimeTypeTable()
{
    return s_RuntimeTypeTable;
}
