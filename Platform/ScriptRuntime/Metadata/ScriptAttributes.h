#pragma once
// Custom attributes. Registration takes attribute tags (plain structs naming
// the attribute's script class) and records them; the attribute objects are
// made on the first query.
#include <concepts>
#include <type_traits>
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

// "TarvoEngine.SerializePrivateVariables": a class whose private fields are all serialized.
class SerializePrivateVariablesAttribute : public Attribute
{
    TARVO_CLASS_NAMED(SerializePrivateVariablesAttribute, Attribute, "SerializePrivateVariables", "TarvoEngine", "TarvoEngine.dll")
};

// "TarvoEngine.Serialization.FormerlySerializedAsAttribute": a former name of a field.
class FormerlySerializedAsAttribute : public Attribute
{
    TARVO_CLASS_NAMED(FormerlySerializedAsAttribute, Attribute, "FormerlySerializedAsAttribute", "TarvoEngine.Serialization", "TarvoEngine.dll")
public:
    void Ctor(const Ref<String>& oldName) { m_OldName = oldName; }
    Ref<String> get_oldName() const { return m_OldName; }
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

struct SerializePrivateVariables
{
    static const ScriptClass* AttributeClass() { return SerializePrivateVariablesAttribute::StaticClass(); }
};

struct FormerlySerializedAs
{
    const char* text;
    static const ScriptClass* AttributeClass() { return FormerlySerializedAsAttribute::StaticClass(); }
    static void Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record);
};

// A type argument of an attribute: TypeOf<Rigidbody2D>().
struct ScriptAttributeTypeArgument
{
    const ScriptClass* klass;
};

template<class T>
ScriptAttributeTypeArgument TypeOf() { return { ScriptClassOf<T>() }; }

// An argument from its C++ value: a type, a float or double, an integer or
// enum, a text (copied at registration), a bool, or nullptr (an object's
// default).
template<class V>
ScriptAttributeArgument MakeScriptAttributeArgument(const char* name, const V& value)
{
    ScriptAttributeArgument argument;
    argument.name = name;
    if constexpr (std::is_same_v<V, ScriptAttributeTypeArgument>)
    {
        argument.kind = kAttributeArgumentType;
        argument.type = value.klass;
    }
    else if constexpr (std::is_same_v<V, bool>)
    {
        argument.kind = kAttributeArgumentBool;
        argument.flag = value;
    }
    else if constexpr (std::is_floating_point_v<V>)
    {
        argument.kind = kAttributeArgumentFloat;
        argument.number = value;
    }
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
    {
        argument.kind = kAttributeArgumentInt;
        argument.integer = static_cast<int64_t>(value);
    }
    else if constexpr (std::is_convertible_v<V, const char*>)
    {
        argument.kind = kAttributeArgumentString;
        argument.text = value;
    }
    else
    {
        static_assert(std::is_null_pointer_v<V>, "attribute arguments are types, numbers, texts, bools or null");
        argument.kind = kAttributeArgumentObject;
    }
    return argument;
}

// The tag of an attribute with constructor arguments and named values:
//   AttributeWith<RangeAttribute>(0.0f, 10.0f).Named("order", 2)
//   AttributeWith<RequireComponent>(TypeOf<Rigidbody2D>(), TypeOf<Collider2D>(), TypeOf<Transform>())
template<class A>
struct AttributeWith
{
    static const ScriptClass* AttributeClass() { return ScriptClassOf<A>(); }

    template<class... V>
    explicit AttributeWith(const V&... values)
    {
        (arguments.push_back(MakeScriptAttributeArgument(nullptr, values)), ...);
    }

    template<class V>
    AttributeWith&& Named(const char* name, const V& value) &&
    {
        namedArguments.push_back(MakeScriptAttributeArgument(name, value));
        return static_cast<AttributeWith&&>(*this);
    }

    ScriptAttributeArguments arguments{ kMemScriptingNativeRuntime };
    ScriptAttributeArguments namedArguments{ kMemScriptingNativeRuntime };
};

// The record of an attribute; the text and the arguments (their texts
// interned) are copied.
const ScriptAttributeRecord* NewScriptAttributeRecord(const ScriptClass* attributeClass, const char* text,
    void (*initialise)(ScriptObject* attribute, const ScriptAttributeRecord& record),
    const ScriptAttributeArguments* arguments = nullptr, const ScriptAttributeArguments* namedArguments = nullptr);

template<ScriptAttributeTag A>
const ScriptAttributeRecord* MakeScriptAttributeRecord(const A& tag)
{
    const char* text = nullptr;
    if constexpr (requires { tag.text; })
        text = tag.text;
    void (*initialise)(ScriptObject*, const ScriptAttributeRecord&) = nullptr;
    if constexpr (requires { &A::Initialise; })
        initialise = &A::Initialise;
    if constexpr (requires { tag.arguments; tag.namedArguments; })
        return NewScriptAttributeRecord(A::AttributeClass(), text, initialise, &tag.arguments, &tag.namedArguments);
    else
        return NewScriptAttributeRecord(A::AttributeClass(), text, initialise);
}

// The named value of that name; null when the registration gave none.
const ScriptAttributeArgument* FindNamedAttributeArgument(const ScriptAttributeRecord& record, const char* name);

// The attribute's object, made and rooted on the first call; null when out of memory.
ScriptObject* GetScriptAttributeObject(const ScriptAttributeRecord& record);

class ScriptRegistration;
// Registers SerializeField, SerializePrivateVariables and
// FormerlySerializedAsAttribute into the
// engine's image ("TarvoEngine.dll"); the engine's registration calls it.
void RegisterSerializationAttributeScriptClasses(ScriptRegistration& r);
