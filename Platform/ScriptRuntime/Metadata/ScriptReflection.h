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
    kBindingNonPublic = 0x20
};

// "System.Type".
class Type : public ScriptObject
{
    TARVO_CLASS_NAMED(Type, ScriptObject, "Type", "System", "mscorlib.dll")
public:
    // The Type of a class, made on first use and kept alive; null for null.
    static Ref<Type> Of(const ScriptClass* klass);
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
    Ref<Array<Ref<Type>>> GetGenericArguments() const;
    // Null when this is not a generic definition the runtime can
    // instantiate with these arguments.
    Ref<Type> MakeGenericType(const Ref<Array<Ref<Type>>>& arguments) const;

    // Set once, when the Type is made.
    const ScriptClass* m_Class = nullptr;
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

private:
    const ScriptMethodInfo* m_Method = nullptr;
};

// "System.Activator".
namespace Activator
{
    // A new object of the class, its parameterless Ctor run; null when the
    // class cannot be made that way (abstract, interface). An exception of
    // the Ctor propagates.
    Ref<ScriptObject> CreateInstance(const Ref<Type>& type);
}

// The class of a System.Type object; null for null or another object.
const ScriptClass* ClassFromSystemType(const ScriptObject* type);

// Phase 1 and the parameterless Ctor; never throws. On an exception the
// object is null and *exception (when given) holds the exception.
ScriptObject* NewObjectWithDefaultConstructor(const ScriptClass* klass, ScriptObject** exception);
// Runs the parameterless Ctor of object's class (none: nothing); never
// throws. Returns the exception or null.
ScriptObject* RunDefaultConstructor(ScriptObject* object);
