/*
 * Maps property paths to getters and setters through parallel arrays that share one index.
 * AddProperty stores the hash of a path, GenerateBinding turns a curve's attribute into that hash,
 * and BindValue turns the hash into the index with which the float accessors pick their function.
 * The order of the AddProperty calls therefore decides the indices.
 */
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"
#include <cassert>
#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"

GenericPropertyBinding::GenericPropertyBinding()
    : m_NameHashes()
    , m_Getters()
    , m_Setters()
    , m_ValueTypes()
    , m_Count(0)
{
}

void GenericPropertyBinding::AddProperty(const char* propertyPath, const TypeRecord* valueType, Getter getter, Setter setter)
{
    assert(m_Count < kCapacity && "GenericPropertyBinding holds at most 16 properties");
    // With asserts compiled out, this drops the property instead of writing past the arrays.
    if (m_Count >= kCapacity)
        return;
    m_NameHashes[m_Count] = CRCDone(CRCFeed(CRCBegin(), propertyPath, strlen(propertyPath)));
    m_Getters[m_Count] = getter;
    m_Setters[m_Count] = setter;
    m_ValueTypes[m_Count] = valueType;
    ++m_Count;
}

float GenericPropertyBinding::GetFloatValue(const BoundCurve& bind) const
{
    // Compared with the count, not the capacity: slots beyond the count hold null function
    // pointers.
    if (bind.propertyIndex >= m_Count || bind.targetObject == nullptr)
        return 0.0f;
    return m_Getters[bind.propertyIndex](*bind.targetObject, bind);
}

void GenericPropertyBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    if (bind.propertyIndex >= m_Count || bind.targetObject == nullptr)
        return;
    m_Setters[bind.propertyIndex](*bind.targetObject, bind, value);
}

bool GenericPropertyBinding::GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    if (pptrCurve)
        return false;
    const uint32_t hash = CRCDone(CRCFeed(CRCBegin(), attribute.c_str(), attribute.size()));
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_NameHashes[i] == hash)
        {
            outBinding.attribute = hash;
            return true;
        }
    return false;
}

const TypeRecord* GenericPropertyBinding::BindValue(const GenericBinding& binding, uint32_t& outIndex) const
{
    if (binding.isPPtrCurve)
        return nullptr;
    // Of two entries with the same hash the one added first is found. On failure outIndex keeps
    // the caller's value.
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_NameHashes[i] == binding.attribute)
        {
            outIndex = i;
            return m_ValueTypes[i];
        }
    return nullptr;
}

const TypeRecord* GenericPropertyBinding::GetBindingType(const GenericBinding& binding) const
{
    uint32_t index = 0;
    return BindValue(binding, index);
}
