#include "Scripts/Engine/Helpers/ComponentAttributes.h"

namespace TarvoEngine
{
    void DefaultExecutionOrder::InitialiseFrom(const ScriptAttributeRecord& record)
    {
        if (!record.arguments.empty() && record.arguments[0].kind == kAttributeArgumentInt)
            m_Order = static_cast<int32_t>(record.arguments[0].integer);
    }

    void ComponentMenuAttribute::Ctor(const Ref<String>& menuPath, int32_t order)
    {
        m_MenuPath = menuPath;
        m_Order = order;
    }

    void ComponentMenuAttribute::InitialiseFrom(const ScriptAttributeRecord& record)
    {
        if (!record.arguments.empty() && record.arguments[0].kind == kAttributeArgumentString)
            m_MenuPath = String::NewFromUTF8(record.arguments[0].text);
        if (record.arguments.size() > 1 && record.arguments[1].kind == kAttributeArgumentInt)
            m_Order = static_cast<int32_t>(record.arguments[1].integer);
    }

    void RequiredComponentsAttribute::Ctor(const Ref<Type>& first, const Ref<Type>& second)
    {
        m_Type0 = first;
        m_Type1 = second;
    }

    void RequiredComponentsAttribute::Ctor(const Ref<Type>& first, const Ref<Type>& second, const Ref<Type>& third)
    {
        m_Type0 = first;
        m_Type1 = second;
        m_Type2 = third;
    }

    void RequiredComponentsAttribute::InitialiseFrom(const ScriptAttributeRecord& record)
    {
        Ref<Type>* const slots[] = {&m_Type0, &m_Type1, &m_Type2};
        for (size_t i = 0; i < record.arguments.size() && i < 3; ++i)
            if (record.arguments[i].kind == kAttributeArgumentType)
                *slots[i] = Type::Of(record.arguments[i].type);
    }
}
