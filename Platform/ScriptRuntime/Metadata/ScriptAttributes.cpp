/*
 * Turns the attribute tags of a registration into records and makes the attribute objects from
 * them on demand. NewScriptAttributeRecord stores the class, the interned texts, the arguments and
 * the optional initialise function; GetScriptAttributeObject later creates the object, lets
 * initialise fill it and keeps it in the record through a strong handle. Several threads may ask
 * for the same object at once, and the handle stored first decides which one they get.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"

void FormerlySerializedAs::Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record)
{
    static_cast<FormerlySerializedAsAttribute*>(attribute)->m_OldName = String::NewFromUTF8(record.text);
}

namespace
{
    void CopyArguments(ScriptAttributeArguments& to, const ScriptAttributeArguments* from)
    {
        if (from == nullptr)
            return;
        // Taken by value, so the pointers can be replaced by interned ones without touching the
        // caller's list.
        for (ScriptAttributeArgument argument : *from)
        {
            if (argument.name != nullptr)
                argument.name = ScriptImages::Intern(argument.name);
            if (argument.text != nullptr)
                argument.text = ScriptImages::Intern(argument.text);
            to.push_back(argument);
        }
    }
}

const ScriptAttributeRecord* NewScriptAttributeRecord(const ScriptClass* attributeClass, const char* text,
    void (*initialise)(ScriptObject* attribute, const ScriptAttributeRecord& record),
    const ScriptAttributeArguments* arguments, const ScriptAttributeArguments* namedArguments)
{
    ScriptAttributeRecord* record = NewWithLabel<ScriptAttributeRecord>(kMemScriptingNativeRuntime, attributeClass,
        text != nullptr ? ScriptImages::Intern(text) : nullptr, initialise);
    CopyArguments(record->arguments, arguments);
    CopyArguments(record->namedArguments, namedArguments);
    return record;
}

const ScriptAttributeArgument* FindNamedAttributeArgument(const ScriptAttributeRecord& record, const char* name)
{
    // The first match wins when a name was given twice; a null name gives null.
    for (const ScriptAttributeArgument& argument : record.namedArguments)
        if (name != nullptr && strcmp(argument.name, name) == 0)
            return &argument;
    return nullptr;
}

ScriptObject* GetScriptAttributeObject(const ScriptAttributeRecord& record)
{
    // Acquire pairs with the release of the exchange below, so a thread that sees the handle also
    // sees the filled object.
    ScriptHandle handle = record.object.load(std::memory_order_acquire);
    if (handle == kNoScriptHandle)
    {
        // No constructor runs, so initialise is what sets the members: for FormerlySerializedAs,
        // m_OldName from the record's text.
        Ref<ScriptObject> attribute = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(record.attributeClass));
        if (attribute.IsNull())
            return nullptr;
        if (record.initialise != nullptr)
            record.initialise(attribute.GetObject(), record);
        const ScriptHandle made = ScriptRuntime::NewStrongHandle(attribute.GetObject());
        if (made == kNoScriptHandle)
            return nullptr;
        // Another thread may have made one first: keep the first.
        if (record.object.compare_exchange_strong(handle, made, std::memory_order_acq_rel))
            handle = made;
        else
            ScriptRuntime::FreeHandle(made);
    }
    // After a lost race handle holds the winner's value, because a failed compare_exchange_strong
    // writes the current value into its first argument.
    return ScriptRuntime::GetHandleTarget(handle);
}

void RegisterSerializationAttributeScriptClasses(ScriptRegistration& r)
{
    r.Class<SerializeFieldAttribute>("TarvoEngine", "SerializeField");
    r.Class<SerializePrivateVariablesAttribute>("TarvoEngine", "SerializePrivateVariables");
    // The field is registered as m_oldName, while the C++ member is m_OldName.
    r.Class<FormerlySerializedAsAttribute>("TarvoEngine.Serialization", "FormerlySerializedAsAttribute")
        .Field("m_oldName", &FormerlySerializedAsAttribute::m_OldName, kFieldPrivate)
        .Method<&FormerlySerializedAsAttribute::Ctor>(".ctor")
        .Method<&FormerlySerializedAsAttribute::get_oldName>("get_oldName");
}
