/*
 * Derives a name lookup from the shader-to-name map: the names are packed into one character
 * buffer, and small records pointing into it are sorted by name. EqualRange searches those
 * records, so it sees a change to m_ObjectToName only after RebuildNameToObject has run. Transfer
 * runs it after a read and after a remap that changes an ID; code that edits the map directly must
 * call it.
 */
#include "Runtime/Shaders/ScriptMapper/NameToObjectMap.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"

namespace
{
// Byte order of names: unsigned bytes over the common prefix, then the
// shorter first (the order of core::string's operator<, by memcmp).
int CompareShaderNames(const char* a, size_t aLength, const char* b, size_t bLength)
{
    // Empty names may sit at a null buffer: memcmp is not asked about them.
    const size_t common = aLength < bLength ? aLength : bLength;
    const int difference = common != 0 ? std::memcmp(a, b, common) : 0;
    if (difference != 0)
        return difference;
    // For "A" against "AB" the common byte is equal, so the length decides and "A" sorts first.
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}
}

void NameToObjectMap::RebuildNameToObject()
{
    m_NameToObject.clear();
    m_Names.clear();
    size_t namesSize = 0;
    for (const ObjectToName::value_type& entry : m_ObjectToName)
        namesSize += entry.second.size();
    m_Names.resize_uninitialized(namesSize, true);
    size_t offset = 0;
    for (const ObjectToName::value_type& entry : m_ObjectToName)
    {
        if (!entry.second.empty())
            std::memcpy(m_Names.data() + offset, entry.second.c_str(), entry.second.size());
        // Names are packed without terminators, so the length is what ends one: "AB" followed by
        // "A" gives offsets 0 and 2.
        m_NameToObject.push_back(NamedObject{ offset, entry.second.size(), entry.first.instanceID });
        offset += entry.second.size();
    }
    const char* names = m_Names.data();
    // Stability keeps equal names in the map's order, ascending instance ID, and FindShader's
    // choice among them depends on it.
    std::stable_sort(m_NameToObject.begin(), m_NameToObject.end(), [names](const NamedObject& a, const NamedObject& b) {
        return CompareShaderNames(names + a.nameOffset, a.nameLength, names + b.nameOffset, b.nameLength) < 0;
    });
}

std::pair<const NameToObjectMap::NamedObject*, const NameToObjectMap::NamedObject*> NameToObjectMap::EqualRange(const core::string& name) const
{
    const char* names = m_Names.data();
    const char* key = name.c_str();
    const size_t keyLength = name.size();
    // The 0 is a placeholder for the searched value; the lambda compares with the captured key
    // instead.
    const NamedObject* first = std::lower_bound(m_NameToObject.begin(), m_NameToObject.end(), 0, [&](const NamedObject& entry, int) {
        return CompareShaderNames(names + entry.nameOffset, entry.nameLength, key, keyLength) < 0;
    });
    const NamedObject* last = first;
    while (last != m_NameToObject.end() && CompareShaderNames(names + last->nameOffset, last->nameLength, key, keyLength) == 0)
        ++last;
    return { first, last };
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
            // If two old IDs map to the same new one, emplace keeps the name met first and drops
            // the later.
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
