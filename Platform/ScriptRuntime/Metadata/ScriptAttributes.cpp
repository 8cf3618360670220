#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"

void FormerlySerializedAs::Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record)
{
    static_cast<FormerlySerializedAsAttribute*>(attribute)->m_OldName = String::NewFromUTF8(record.text);
}

const ScriptAttributeRecord* NewScriptAttributeRecord(const ScriptClass* attributeClass, const char* text,
    void (*initialise)(ScriptObject* attribute, const ScriptAttributeRecord& record))
{
    return NewWithLabel<ScriptAttributeRecord>(kMemScriptingNativeRuntime, attributeClass, text != nullptr ? ScriptImages::Intern(text) : nullptr, initialise);
}

ScriptObject* GetScriptAttributeObject(const ScriptAttributeRecord& record)
{
    ScriptHandle handle = record.object.load(std::memory_order_acquire);
    if (handle == kNoScriptHandle)
    {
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
    return ScriptRuntime::GetHandleTarget(handle);
}

void RegisterSerializationAttributeScriptClasses(ScriptRegistration& r)
{
    r.Class<SerializeFieldAttribute>("TarvoEngine", "SerializeField");
    r.Class<FormerlySerializedAsAttribute>("TarvoEngine.Serialization", "FormerlySerializedAsAttribute")
        .Field("m_oldName", &FormerlySerializedAsAttribute::m_OldName, kFieldPrivate);
}
