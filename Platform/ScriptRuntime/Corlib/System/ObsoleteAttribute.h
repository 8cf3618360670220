#pragma once
// "System.ObsoleteAttribute": a member that callers should no longer use,
// with the message that says what to use instead.
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"

class ObsoleteAttribute : public Attribute
{
    TARVO_CLASS_NAMED(ObsoleteAttribute, Attribute, "ObsoleteAttribute", "System", kCorlibImageName)
public:
    void Ctor(const Ref<String>& message) { m_Message = message; }

    Ref<String> get_Message() const { return m_Message; }

    Ref<String> m_Message;
};

// The tag on a registered member: .Method<...>("Name", kMethodPublic, Obsolete{"Use ... instead."}).
struct Obsolete
{
    const char* text;
    static const ScriptClass* AttributeClass() { return ObsoleteAttribute::StaticClass(); }
    static void Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record);
};
