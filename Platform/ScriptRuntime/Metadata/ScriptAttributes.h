#pragma once
// Custom attributes. Registration takes attribute tags (plain structs naming
// the attribute's script class) and records them; the attribute objects are
// made on the first query.
#include <concepts>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptString.h"

// "System.Attribute".
class Attribute : public ScriptObject
{
    TARVO_CLASS_NAMED(Attribute, ScriptObject, "Attribute", "System", "mscorlib.dll")
};

// "TarvoEngine.SerializeField": a private field that is serialized.
class SerializeFieldAttribute : public Attribute
{
    TARVO_CLASS_NAMED(SerializeFieldAttribute, Attribute, "SerializeField", "TarvoEngine", "TarvoEngine.dll")
};

// "TarvoEngine.Serialization.FormerlySerializedAsAttribute": a former name of a field.
class FormerlySerializedAsAttribute : public Attribute
{
    TARVO_CLASS_NAMED(FormerlySerializedAsAttribute, Attribute, "FormerlySerializedAsAttribute", "TarvoEngine.Serialization", "TarvoEngine.dll")
public:
    Ref<String> GetOldName() const { return m_OldName; }
    Ref<String> m_OldName;
};

// An attribute tag: a struct whose AttributeClass() names the attribute's
// script class, optionally with a text argument and an Initialise function
// that fills the attribute object from the record.
template<class A>
concept ScriptAttributeTag = requires {
    { A::AttributeClass() } -> std::convertible_to<const ScriptClass*>;
};

struct SerializeField
{
    static const ScriptClass* AttributeClass() { return SerializeFieldAttribute::StaticClass(); }
};

struct FormerlySerializedAs
{
    const char* text;
    static const ScriptClass* AttributeClass() { return FormerlySerializedAsAttribute::StaticClass(); }
    static void Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record);
};

// The record of an attribute; the text is copied.
const ScriptAttributeRecord* NewScriptAttributeRecord(const ScriptClass* attributeClass, const char* text,
    void (*initialise)(ScriptObject* attribute, const ScriptAttributeRecord& record));

template<ScriptAttributeTag A>
const ScriptAttributeRecord* MakeScriptAttributeRecord(const A& tag)
{
    const char* text = nullptr;
    if constexpr (requires { tag.text; })
        text = tag.text;
    void (*initialise)(ScriptObject*, const ScriptAttributeRecord&) = nullptr;
    if constexpr (requires { &A::Initialise; })
        initialise = &A::Initialise;
    return NewScriptAttributeRecord(A::AttributeClass(), text, initialise);
}

// The attribute's object, made and rooted on the first call; null when out of memory.
ScriptObject* GetScriptAttributeObject(const ScriptAttributeRecord& record);

class ScriptRegistration;
// Registers SerializeField and FormerlySerializedAsAttribute into the
// engine's image ("TarvoEngine.dll"); the engine's registration calls it.
void RegisterSerializationAttributeScriptClasses(ScriptRegistration& r);
