/*
 * Answers how early or late an object is to be handled compared with others. Native types read
 * their order from a table indexed by runtime type, while script behaviours are looked up by
 * instance ID and asked for their script's order. One table is shared through a static pointer
 * between CreateExecutionOrderTable and DestroyExecutionOrderTable; outside that span
 * GetExecutionOrderOfObject still answers for behaviours and gives 0 for the rest.
 */
#include "Runtime/Mono/MonoBehaviour/ExecutionOrderTable.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
ExecutionOrderTable* s_Table = nullptr;
// Flag bit 0: the map, then what the loading thread read but did not
// publish yet.
constexpr uint32_t kLookInLoadingObjects = 1;

bool IsBehaviourType(const TypeRecord* type)
{
    return type->IsDerivedFrom(MonoBehaviour::GetStaticTypeRecord());
}

// An ID that finds no object, or one that is no behaviour, gives the default order 0.
int32_t BehaviourOrder(int32_t instanceID)
{
    const MonoBehaviour* behaviour = dynamic_cast<const MonoBehaviour*>(Object::IDToPointerThreadSafe(instanceID, kLookInLoadingObjects));
    return behaviour != nullptr ? behaviour->GetExecutionOrder() : 0;
}
}

ExecutionOrderTable::ExecutionOrderTable() : m_Entries(kMemScriptManager)
{
    // The size is fixed here. A type whose index lies beyond it has no entry: GetEntry returns
    // null and the order is 0.
    m_Entries.resize_initialized(GetTypeRegistry().GetTypeTable().count, Entry());
}

ExecutionOrderTable::Entry* ExecutionOrderTable::GetEntry(const TypeRecord* type)
{
    return type != nullptr && type->runtimeTypeIndex < m_Entries.size() ? &m_Entries[type->runtimeTypeIndex] : nullptr;
}

int32_t ExecutionOrderTable::GetExecutionOrderOfInstanceID(int32_t instanceID) const
{
    const Object* object = Object::IDToPointerThreadSafe(instanceID, kLookInLoadingObjects);
    return object != nullptr ? GetExecutionOrder(instanceID, object->GetTypeRecord()) : 0;
}

int32_t ExecutionOrderTable::GetExecutionOrder(int32_t instanceID, const TypeRecord* type) const
{
    if (type == nullptr)
        return 0;
    // Checked before the table, so an order entered for a behaviour type has no effect on its
    // instances.
    if (IsBehaviourType(type))
        return BehaviourOrder(instanceID);
    return type->runtimeTypeIndex < m_Entries.size() ? m_Entries[type->runtimeTypeIndex].executionOrder : 0;
}

bool ExecutionOrderTable::CompareExecutionOrder(int32_t first, int32_t second) const
{
    // Equal orders give false both ways round, as a sort predicate requires.
    return GetExecutionOrderOfInstanceID(first) < GetExecutionOrderOfInstanceID(second);
}

ExecutionOrderTable* GetExecutionOrderTable()
{
    return s_Table;
}

int32_t GetExecutionOrderOfObject(int32_t instanceID, const TypeRecord* type)
{
    if (s_Table != nullptr)
        return s_Table->GetExecutionOrder(instanceID, type);
    return type != nullptr && IsBehaviourType(type) ? BehaviourOrder(instanceID) : 0;
}

void CreateExecutionOrderTable()
{
    if (s_Table == nullptr)
        s_Table = NewWithLabel<ExecutionOrderTable>(kMemScriptManager);
}

void DestroyExecutionOrderTable()
{
    DeleteWithLabel(s_Table, kMemScriptManager);
    // Lets later queries take the path without a table and a later create make a new one.
    s_Table = nullptr;
}
