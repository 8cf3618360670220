/*
 * Ties one attribute name to a CRC of its text. GenerateBinding accepts only an exact match of the
 * name and stores the CRC, by which GetBindingType later recognises the binding and answers with
 * the value type.
 */
#include "Runtime/Objects/Animation/FloatAttributeBinding.h"
#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"

FloatAttributeBinding::FloatAttributeBinding(const char* attribute, const TypeRecord* valueType)
    : m_Attribute(attribute)
    , m_AttributeHash(CRCDone(CRCFeed(CRCBegin(), attribute, strlen(attribute))))
    , m_ValueType(valueType)
{
}

bool FloatAttributeBinding::GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const
{
    if (pptrCurve || attribute != m_Attribute)
        return false;
    // Only the attribute field is written; a refused curve leaves outBinding untouched.
    outBinding.attribute = m_AttributeHash;
    return true;
}

const TypeRecord* FloatAttributeBinding::GetBindingType(const GenericBinding& binding) const
{
    return binding.attribute == m_AttributeHash ? m_ValueType : nullptr;
}

core::string FloatAttributeBinding::SerializedPropertyPathToCurveAttribute(Object&, const char* propertyPath) const
{
    // Null is tested first because strcmp must not receive it.
    return core::string(propertyPath != nullptr && strcmp(propertyPath, m_Attribute) == 0 ? m_Attribute : "");
}

core::string FloatAttributeBinding::CurveAttributeToSerializedPath(const GenericBinding&) const
{
    return core::string(m_Attribute);
}
