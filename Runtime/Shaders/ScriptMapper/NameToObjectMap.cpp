#include "Runtime/Shaders/ScriptMapper/NameToObjectMap.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"

void NameToObjectMap::RebuildNameToObject()
{
    m_NameToObject.clear();
    for (const ObjectToName::value_type& entry : m_ObjectToName)
        m_NameToObject.insert(NameToObject::value_type(entry.second, entry.first.instanceID));
}

template<class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
    {
        // Keys change: the map is rebuilt in the new order.
        ObjectToName remapped;
        bool changed = false;
        for (const ObjectToName::value_type& entry : m_ObjectToName)
        {
            ShaderReference reference = entry.first;
            transfer.Transfer(reference, "first");
            changed = changed || reference.instanceID != entry.first.instanceID;
            remapped.emplace(reference, entry.second);
        }
        if (!changed)
            return;
        m_ObjectToName.swap(remapped);
        RebuildNameToObject();
    }
    else
    {
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        if constexpr (TransferFunction::kIsReading)
            RebuildNameToObject();
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(NameToObjectMap)
