#pragma once
// Reflection for script code: one System.Type per class (made on first use
// and rooted), method and attribute queries, creation and run-time generic
// instantiation.
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"

class MethodInfo;

// BindingFlags of GetMethod.
enum ScriptBindingFlags : uint32_t
{
    kBindingInstance = 0x4,
    kBindingStatic = 0x8,
    kBindingPublic = 0x10,
    kBindingNonPublic = 0x20,
    // InvokeMember: call the method.
    kBindingInvokeMethod = 0x100
};

// "System.Type".
class Type : public ScriptObject
{
    TARVO_CLASS_NAMED(Type, ScriptObject, "Type", "System", "mscorlib.dll")
public:
    // The Type of a class, made on first use and kept alive; null for null.
    // Every typed component query asks: the object once known is read
    // inline, the rest stays out of line.
    static Ref<Type> Of(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (ScriptObject* known = metadata != nullptr ? metadata->systemTypeObject.load(std::memory_order_acquire) : nullptr)
            return Ref<Type>::FromObject(known);
        return OfNotYetKnown(klass);
    }
    const ScriptClass* GetScriptClass() const { return m_Class; }

    // Null when no class has that (assembly-qualified) name.
    static Ref<Type> GetType(const Ref<String>& typeName);
    Ref<String> get_AssemblyQualifiedName() const;
    Ref<String> get_FullName() const;
    Ref<String> get_Name() const;
    bool get_IsPrimitive() const;
    bool get_IsValueType() const;
    bool get_IsEnum() const;
    bool get_IsInterface() const;
    bool get_IsGenericType() const;
    Ref<Type> get_BaseType() const;
    // True when an object of other is one of this (null: false).
    bool IsAssignableFrom(const Ref<Type>& other) const;
    bool IsSubclassOf(const Ref<Type>& other) const;

    // By name, binding flags and (when types is not null) exact parameter types;
    // own methods and then the bases'.
    Ref<MethodInfo> GetMethod(const Ref<String>& name, int32_t bindingFlags, const Ref<Array<Ref<Type>>>& types) const;
    Ref<MethodInfo> GetMethod(const Ref<String>& name) const;
    // The class's attribute objects; with inherit also its bases'.
    Ref<Array<Ref<ScriptObject>>> GetCustomAttributes(bool inherit) const;
    // Finds the method by name and binding flags (InvokeMember 0x134: public
    // and non-public instance methods) and calls it as MethodInfo.Invoke
    // does; MissingMethodException when there is none.
    Ref<ScriptObject> InvokeMember(const Ref<String>& name, int32_t invokeAttr, const Ref<ScriptObject>& target,
        const Ref<Array<Ref<ScriptObject>>>& args) const;
    Ref<Array<Ref<Type>>> GetGenericArguments() const;
    // A wrong argument count for a generic definition raises
    // ArgumentException. Null when this is not a generic definition the
    // runtime can instantiate with these arguments.
    Ref<Type> MakeGenericType(const Ref<Array<Ref<Type>>>& arguments) const;

    // Set once, when the Type is made.
    const ScriptClass* m_Class = nullptr;

private:
    // Of for null, an unregistered class, or a class whose Type is not made yet.
    static Ref<Type> OfNotYetKnown(const ScriptClass* klass);
};

// "System.Reflection.MethodInfo".
class MethodInfo : public ScriptObject
{
    TARVO_CLASS_NAMED(MethodInfo, ScriptObject, "MethodInfo", "System.Reflection", "mscorlib.dll")
public:
    static Ref<MethodInfo> Of(const ScriptMethodInfo* method);
    const ScriptMethodInfo* GetScriptMethod() const { return m_Method; }

    Ref<String> get_Name() const;
    Ref<Type> get_DeclaringType() const;
    Ref<Type> get_ReturnType() const;
    bool get_IsStatic() const;
    Ref<Array<Ref<ScriptObject>>> GetCustomAttributes(bool inherit) const;
    // Calls the method on target (null for a static method; a value type's
    // box) with boxed arguments (null: none). Values come back boxed, void
    // as null; ref/out results are written back into parameters. What the
    // method throws, and the argument errors of the converting invocation,
    // are raised again here.
    Ref<ScriptObject> Invoke(const Ref<ScriptObject>& target, const Ref<Array<Ref<ScriptObject>>>& parameters) const;

private:
    const ScriptMethodInfo* m_Method = nullptr;
};

// "System.Activator".
namespace Activator
{
    // A new object of the class, its parameterless Ctor run. An abstract
    // class or an interface raises MissingMethodException; an exception of
    // the Ctor propagates.
    Ref<ScriptObject> CreateInstance(const Ref<Type>& type);
}

// The class of a System.Type object; null for null or another object.
// Inline: every typed component query asks.
inline const ScriptClass* ClassFromSystemType(const ScriptObject* type)
{
    return type != nullptr && type->GetClass() == Type::StaticClass() ? static_cast<const Type*>(type)->GetScriptClass() : nullptr;
}

// Phase 1 and the parameterless Ctor; never throws. On an exception the
// object is null and *exception (when given) holds the exception.
ScriptObject* NewObjectWithDefaultConstructor(const ScriptClass* klass, ScriptObject** exception);
// Runs the parameterless Ctor of object's class (none: nothing); never
// throws. Returns the exception or null.
ScriptObject* RunDefaultConstructor(ScriptObject* object);
